// The text-to-number rule: a radix number, a plain decimal on its short road, or any decimal
// by the full rule with std::from_chars giving the nearest value.
#include "textio/parse_number.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "textio/error.h"

namespace textio {
namespace {

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
ScannedNumber ScanRadix(std::string_view text, std::size_t position);
bool ScanPlainDecimal(std::string_view text, std::size_t position, ScannedNumber& number);
ScannedNumber ScanDecimal(std::string_view text, std::size_t position);
bool HasNumberLetter(std::uint64_t word);
std::uint64_t MatchBits(std::uint64_t word, char byte);
std::uint64_t Word(const char* p);

}  // namespace

ScannedNumber ScanNumber(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size() && IsLeadingSpace(text[position])) ++position;
  // One named result, written in place: copying a small struct built field by field costs
  // more than the plain scan itself.
  ScannedNumber number;
  if (position < text.size() && text[position] == '&') {
    number = ScanRadix(text, position);
  } else if (!ScanPlainDecimal(text, position, number)) {
    number = ScanDecimal(text, position);
  }
  return number;
}

double ParseNumber(std::string_view text) {
  const ScannedNumber scanned = ScanNumber(text);
  if (scanned.overflow) Fail(kOverflow);
  return scanned.value;
}

// Only an exponent, a radix prefix or some 300 digits take a number beyond the 64-bit range.
// Eight bytes are looked at together, the last word being the last eight bytes (some bytes may
// be looked at twice). areacut's first pass checks every line so: a whole areacut run on the
// 180,000 points of bench/areacut takes 21.4 ms against 24.4 ms byte by byte (medians of
// runs side by side), and BenchFirstPass of bench/areacut/record_bench.cpp 28 ns a line
// against 43.
bool CannotOverflow(std::string_view text) {
  constexpr std::size_t kShortText = 300;
  if (text.size() >= kShortText) return false;
  if (text.size() < 8) {
    for (const char c : text) {
      if (HasNumberLetter(static_cast<unsigned char>(c))) return false;
    }
    return true;
  }
  bool letters = HasNumberLetter(Word(text.data() + text.size() - 8));
  for (std::size_t position = 0; position + 8 <= text.size(); position += 8) {
    letters |= HasNumberLetter(Word(text.data() + position));
  }
  return !letters;
}

namespace {

bool IsInnerSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int RadixDigit(char c, int radix);

// "&H" hexadecimal, "&O" or a bare "&" octal. A pattern whose upper 16 bits are zero is a
// 16-bit integer (FFFF is -1) unless a trailing "&" asks for the 32-bit integer; a pattern
// beyond 32 bits is an overflow. The trailing "&" belongs to the number only after a digit.
ScannedNumber ScanRadix(std::string_view text, std::size_t position) {
  ++position;
  int radix = 8;
  if (position < text.size() && (text[position] == 'H' || text[position] == 'h')) {
    radix = 16;
    ++position;
  } else if (position < text.size() && (text[position] == 'O' || text[position] == 'o')) {
    ++position;
  }
  std::uint64_t pattern = 0;
  bool anyDigit = false;
  bool overflow = false;
  for (int digit; position < text.size() && (digit = RadixDigit(text[position], radix)) >= 0;
       ++position) {
    pattern = pattern * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    if (pattern > 0xFFFFFFFFULL) {
      overflow = true;
      pattern &= 0xFFFFFFFFULL;  // only the flag matters from here on; keeps the sum bounded
    }
    anyDigit = true;
  }
  bool wide = pattern > 0xFFFF;
  if (anyDigit && position < text.size() && text[position] == '&') {
    wide = true;
    ++position;
  }
  if (overflow) return {0, position, true};
  const auto bits32 = static_cast<std::uint32_t>(pattern);
  const double value = wide ? static_cast<std::int32_t>(bits32)
                            : static_cast<std::int16_t>(static_cast<std::uint16_t>(bits32));
  return {value, position, false};
}

int RadixDigit(char c, int radix) {
  int digit = 99;
  if (IsDigit(c))
    digit = c - '0';
  else if (c >= 'A' && c <= 'F')
    digit = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    digit = c - 'a' + 10;
  return digit < radix ? digit : -1;
}

// Coordinates, counts and sizes are nearly always a sign, up to 19 digits and a point, with no
// blank and no exponent: then the value is the integer of the digits divided by a power of
// ten, both exact in a 64-bit real, so one division gives the nearest value.
// Writes the number and returns true, or returns false and leaves the full rule to decide.
bool ScanPlainDecimal(std::string_view text, std::size_t position, ScannedNumber& number) {
  static constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text.data() + position;
  const char* const end = text.data() + text.size();
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::uint64_t digits = 0;
  int count = 0;
  int fraction = 0;
  for (; p < end && IsDigit(*p); ++p, ++count) digits = digits * 10 + (*p - '0');
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p, ++count, ++fraction) digits = digits * 10 + (*p - '0');
  }
  if (count == 0 || count > 19 || digits > (std::uint64_t{1} << 53)) return false;
  if (p < end && (IsInnerSpace(*p) || *p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    return false;
  }
  // The sign is applied to the digits, not to the quotient, so nothing waits for the division;
  // zero never gets a minus.
  const double magnitude = static_cast<double>(digits);
  number.value = negative && digits != 0 ? -magnitude : magnitude;
  // Point numbers and counts have no fraction: they need no division, which takes long.
  if (fraction != 0) number.value /= kExactPowers[fraction];
  number.end = static_cast<std::size_t>(p - text.data());
  number.overflow = false;
  return true;
}

// The significant characters of a decimal number, gathered for std::from_chars: a short
// number stays on the stack, a long one (thousands of digits) spills to the heap.
class CleanNumber {
 public:
  void Add(char c) {
    if (size_ < sizeof local_) {
      local_[size_++] = c;
      return;
    }
    if (heap_.empty()) heap_.assign(local_, size_);
    heap_ += c;
    ++size_;
  }
  void AddExponent(std::int64_t exponent) {
    char text[24];
    text[0] = 'e';
    char* end = std::to_chars(text + 1, text + sizeof text, exponent).ptr;
    for (const char* p = text; p != end; ++p) Add(*p);
  }
  std::string_view View() const {
    return size_ <= sizeof local_ ? std::string_view(local_, size_) : std::string_view(heap_);
  }

 private:
  char local_[64];
  std::size_t size_ = 0;
  std::string heap_;
};

// Exponent digits saturate here: no text is long enough for the mantissa to bring such an
// exponent back into range.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

std::int64_t LeadingPower(std::string_view mantissa);

ScannedNumber ScanDecimal(std::string_view text, std::size_t position) {
  std::size_t end = position;
  // The next character that is not a blank, tab, line feed or carriage return; 0 at the end.
  auto peek = [&]() -> char {
    while (position < text.size() && IsInnerSpace(text[position])) ++position;
    return position < text.size() ? text[position] : '\0';
  };
  auto take = [&]() { end = ++position; };

  CleanNumber clean;
  std::size_t digits = 0;
  char c = peek();
  if (c == '+' || c == '-') {
    if (c == '-') clean.Add('-');
    take();
    c = peek();
  }
  for (; IsDigit(c); c = peek(), ++digits) {
    clean.Add(c);
    take();
  }
  if (c == '.') {
    clean.Add('.');
    take();
    for (c = peek(); IsDigit(c); c = peek(), ++digits) {
      clean.Add(c);
      take();
    }
  }
  // An exponent letter belongs to the number only after a digit: "E5" alone is no number.
  std::int64_t exponent = 0;
  if (digits > 0 && (c == 'E' || c == 'e' || c == 'D' || c == 'd')) {
    take();
    c = peek();
    const bool negative = c == '-';
    if (c == '+' || c == '-') {
      take();
      c = peek();
    }
    for (; IsDigit(c); c = peek()) {
      exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
      take();
    }
    if (negative) exponent = -exponent;
  }
  if (digits == 0) return {0, end, false};

  const std::size_t mantissaSize = clean.View().size();
  if (exponent != 0) clean.AddExponent(exponent);
  const std::string_view number = clean.View();
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large is an overflow, too small is zero.
    return {0, end, LeadingPower(number.substr(0, mantissaSize)) + exponent > 0};
  }
  return {value == 0 ? 0.0 : value, end, false};  // no negative zero
}

// The power of ten of the first nonzero digit of a gathered mantissa ("-12.5" gives 1).
std::int64_t LeadingPower(std::string_view mantissa) {
  std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  const std::size_t lead = mantissa.find_first_of("123456789");
  return lead < point ? static_cast<std::int64_t>(point - lead) - 1
                      : -static_cast<std::int64_t>(lead - point);
}

// Whether a byte of the word may start an exponent or a radix prefix. Every letter, E and D
// among them, has the 0x40 bit, which digits, signs, points, commas and blanks lack; the radix
// prefix & is the one other byte to look for. Other letters only make the caller read.
bool HasNumberLetter(std::uint64_t word) {
  return ((word & 0x4040404040404040) | MatchBits(word, '&')) != 0;
}

// The top bit of every byte of the word that equals byte. The low seven bits of a byte are
// added apart from its top bit, so no carry crosses into the next byte.
std::uint64_t MatchBits(std::uint64_t word, char byte) {
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ (0x0101010101010101 * static_cast<unsigned char>(byte));
  return ~(((x & kLow) + kLow) | x | kLow);
}

// The eight bytes at p as one word, in the machine's order: only whether any of them matches
// is ever asked.
std::uint64_t Word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

}  // namespace
}  // namespace textio
