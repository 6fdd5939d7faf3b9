// Number texts, the text-to-number rule, format strings and the text operations.
#include "textio/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "textio/error.h"

namespace textio {
namespace {

constexpr std::array<std::uint64_t, 17> kPowersOfTen = [] {
  std::array<std::uint64_t, 17> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// A positive magnitude as exactly 16 digits (10^15 <= digits < 10^16) x 10^exponent.
struct Decimal {
  std::uint64_t digits;
  int exponent;
};

__extension__ typedef unsigned __int128 Wide;

// The fast path below takes magnitude = m / 2^j (m the 53-bit significand) times 10^t as
// m x 5^t / 2^(j - t), with 5^t in 64 bits. For each biased binary exponent it takes, the
// table holds t (chosen so that 16 or 17 digits come before the point), 5^t and j - t.
struct FastScale {
  std::uint64_t powerOfFive;
  int t;
  int shift;
};

constexpr int kMaxFastScale = 27;

// t = 15 - floor(log10 2^(biased - 1023)). floor(log10 magnitude) is that floor or one more,
// so magnitude x 10^t has 16 or 17 digits before the point.
constexpr int FastScaleOf(int biased) { return 15 - (((biased - 1023) * 78913) >> 18); }

constexpr int kFirstFastBiased = [] {
  int biased = 1075;
  while (FastScaleOf(biased - 1) <= kMaxFastScale) --biased;
  return biased;
}();

constexpr std::array<FastScale, 1076 - kFirstFastBiased> kFastScales = [] {
  std::array<FastScale, 1076 - kFirstFastBiased> scales{};
  for (int biased = kFirstFastBiased; biased <= 1075; ++biased) {
    const int t = FastScaleOf(biased);
    std::uint64_t power = 1;
    for (int i = 0; i < t; ++i) power *= 5;
    scales[static_cast<std::size_t>(biased - kFirstFastBiased)] = {power, t, 1075 - biased - t};
  }
  return scales;
}();
static_assert(std::all_of(kFastScales.begin(), kFastScales.end(), [](const FastScale& scale) {
  return scale.shift >= 0 && scale.shift <= 64;
}));

// The magnitude rounded to 16 digits, 5 going up, for the common magnitudes from 10^-12 up to
// 2^53, in exact integer arithmetic: the 16 digits and the dropped rest fall out of one
// multiplication and one shift.
inline std::optional<Decimal> RoundToSixteenDigitsFast(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  // Subnormals, values from 2^53 on and values below 10^-12 fall outside the table.
  const std::uint64_t index = (bits >> 52) - kFirstFastBiased;
  if (index >= kFastScales.size()) return std::nullopt;
  const FastScale& scale = kFastScales[index];
  const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  // With the product x 2 shifted right by j - t (never negative), the low bit is the first
  // dropped bit: the rest beyond the digits is half or more exactly when it is set.
  const Wide product = static_cast<Wide>(m) * scale.powerOfFive;
  const auto halves = static_cast<std::uint64_t>((product << 1) >> scale.shift);
  std::uint64_t digits = halves >> 1;
  bool up = (halves & 1) != 0;
  int t = scale.t;
  // 17 digits: the 16 wanted are the 17 without the last, and the rest beyond them is half or
  // more exactly when that last digit is 5 or more (the bits below it add less than one unit).
  if (digits >= kPowersOfTen[16]) {
    up = digits % 10 >= 5;
    digits /= 10;
    --t;
  }
  digits += up ? 1 : 0;
  if (digits == kPowersOfTen[16]) return Decimal{kPowersOfTen[15], 1 - t};
  return Decimal{digits, -t};
}

// The exact decimal expansion of magnitude (finite, > 0) rounded to 16 significant digits,
// 5 going up, where the fast path cannot take it. The 17-digit correctly rounded text decides
// every case except a 17th digit of 5, which may stand for an exact tie or for a value just
// below or above one; only then the whole exact expansion (at most 767 significant digits for
// a double) is written out.
Decimal RoundToSixteenDigitsSlow(double magnitude) {
  char text[32];
  const char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 16).ptr;
  // text: d.dddddddddddddddde+XX (17 digits, exponent of 2 or 3 digits)
  auto leading = [](const char* scientific) {
    std::uint64_t digits = static_cast<std::uint64_t>(scientific[0] - '0');
    for (int i = 2; i <= 16; ++i)
      digits = digits * 10 + static_cast<std::uint64_t>(scientific[i] - '0');
    return digits;
  };
  std::uint64_t digits = leading(text);
  char dropped = text[17];
  if (dropped == '5') {
    char exact[800];
    std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 766);
    digits = leading(exact);
    dropped = exact[17];
  }
  int exponent = 0;
  for (const char* p = text + 20; p != end; ++p) exponent = exponent * 10 + (*p - '0');
  if (text[19] == '-') exponent = -exponent;
  exponent -= 15;
  if (dropped >= '5' && ++digits == kPowersOfTen[16]) return {kPowersOfTen[15], exponent + 1};
  return {digits, exponent};
}

// The characters of "00" to "99", the first in the low byte.
constexpr std::array<std::uint16_t, 100> kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (unsigned i = 0; i < 100; ++i)
    pairs[i] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
  return pairs;
}();

// '0' in every byte.
constexpr std::uint64_t kZeroCharacters = 0x3030303030303030ULL;

// The characters of the eight digits of value < 10^8, leading zeros included, the first in the
// lowest byte. value x 2^57 / 10^6 holds the first two digits above bit 57 and the others as
// a binary fraction below it, and multiplying that fraction by 100 brings the next two up;
// value x 2^50 / 10^4 does the same for the last four. Two chains of two multiplications
// each, where dividing by 10 would take eight in a row. (With both factors rounded up, every
// value below 10^8 comes out exactly, as checking all of them shows.)
inline std::uint64_t EightDigitCharacters(std::uint32_t value) {
  constexpr std::uint64_t kHighFraction = (std::uint64_t{1} << 57) - 1;
  constexpr std::uint64_t kLowFraction = (std::uint64_t{1} << 50) - 1;
  const std::uint64_t first = value * ((std::uint64_t{1} << 57) / 1000000 + 1);
  const std::uint64_t second = (first & kHighFraction) * 100;
  const std::uint64_t third = (value * ((std::uint64_t{1} << 50) / 10000 + 1) & kLowFraction) * 100;
  const std::uint64_t fourth = (third & kLowFraction) * 100;
  return kDigitPairs[first >> 57] | std::uint64_t{kDigitPairs[second >> 57]} << 16 |
         std::uint64_t{kDigitPairs[third >> 50]} << 32 |
         std::uint64_t{kDigitPairs[fourth >> 50]} << 48;
}

// How many of the eight digit characters are zeros at the end: the top bytes that are '0'.
int TrailingZeroDigits(std::uint64_t characters) {
  return std::countl_zero(characters ^ kZeroCharacters) / 8;
}

// The digits of a number text: the characters of the kBudget digits, trailing zeros included,
// the first digit in the lowest byte, of which count are shown; magnitude = the shown digits
// x 10^exponent.
struct DigitText {
  Wide characters;
  int count;
  int exponent;
};

template <int kBudget>
inline DigitText RoundedDigits(double magnitude) {
  static_assert(kBudget == 16 || kBudget == 7);
  const std::optional<Decimal> fast = RoundToSixteenDigitsFast(magnitude);
  Decimal decimal = fast ? *fast : RoundToSixteenDigitsSlow(magnitude);
  if constexpr (kBudget == 16) {
    const auto high = static_cast<std::uint32_t>(decimal.digits / 100000000);
    const auto low = static_cast<std::uint32_t>(decimal.digits % 100000000);
    const std::uint64_t first = EightDigitCharacters(high);
    const std::uint64_t last = EightDigitCharacters(low);
    // All eight last digits zero: then the first eight count too; their first is never zero.
    int zeros = TrailingZeroDigits(last);
    if (zeros == 8) zeros += TrailingZeroDigits(first);
    return {Wide{last} << 64 | first, 16 - zeros, decimal.exponent + zeros};
  } else {
    // The second rounding, of the 16 digits to 7: the first dropped digit 5 or more goes up,
    // and a carry through all seven gives the 1 of the next decade.
    constexpr std::uint64_t kUnit = 1'000'000'000;
    auto kept = static_cast<std::uint32_t>(decimal.digits / kUnit);
    if (decimal.digits % kUnit >= kUnit / 2) ++kept;
    decimal.exponent += 9;
    if (kept == 10'000'000) {
      kept = 1'000'000;
      ++decimal.exponent;
    }
    const std::uint64_t seven = EightDigitCharacters(kept);  // a leading zero, then seven digits
    const int zeros = TrailingZeroDigits(seven);
    return {seven >> 8, 7 - zeros, decimal.exponent + zeros};
  }
}

// Where the digits go: count of them shown, before the decimal point, and the form.
struct Layout {
  int count;
  int before;
  bool plain;
};

template <int kBudget>
Layout LayoutOf(const DigitText& digits) {
  const int before = digits.exponent + digits.count;
  return {digits.count, before, std::abs(digits.exponent) <= kBudget && before <= kBudget};
}

// The length of a plain text after its sign.
int PlainLength(const Layout& layout) {
  if (layout.before <= 0) return 1 - layout.before + layout.count;
  return layout.before >= layout.count ? layout.before : layout.count + 1;
}

// Bytes 0 to i - 1 set, for i from 0 to 16.
constexpr std::array<Wide, 17> kLowBytes = [] {
  std::array<Wide, 17> masks{};
  for (std::size_t i = 1; i < masks.size(); ++i) masks[i] = masks[i - 1] << 8 | 0xFF;
  return masks;
}();

// The character c in every byte.
constexpr Wide EveryByte(unsigned char c) { return ~Wide{0} / 0xFF * c; }

constexpr Wide kWideZeroCharacters = EveryByte('0');

// '.' followed by i zeros, for i from 0 to 15.
constexpr std::array<Wide, 16> kPointAndZeros = [] {
  std::array<Wide, 16> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = '.' | (kWideZeroCharacters & kLowBytes[i]) << 8;
  return texts;
}();

// A plain number text of at most 15 bytes, put together in registers: its bytes, the first
// in the lowest, and its length. The bytes past its end are left as they come.
inline Wide ShortPlainBytes(char sign, Wide characters, const Layout& layout, bool printed,
                            std::size_t& length) {
  const int before = layout.before;
  Wide body;  // the text after the sign
  if (before <= 0) {
    body = kPointAndZeros[static_cast<std::size_t>(-before)] | characters << (8 * (1 - before));
  } else if (before >= layout.count) {
    body = characters;  // the zeros after the shown digits included
  } else {
    const Wide whole = characters & kLowBytes[static_cast<std::size_t>(before)];
    const Wide point = (kLowBytes[static_cast<std::size_t>(before) + 1] ^
                        kLowBytes[static_cast<std::size_t>(before)]) &
                       EveryByte('.');
    body = whole | (characters ^ whole) << 8 | point;
  }
  length = static_cast<std::size_t>(1 + PlainLength(layout));
  Wide text = static_cast<unsigned char>(sign) | body << 8;
  if (printed) {
    text = (text & kLowBytes[length]) | (EveryByte(' ') & ~kLowBytes[length]);
    ++length;
  }
  return text;
}

// Stores the first 15 bytes of text at out, as two overlapping words: writing them byte by
// byte would make the loads of whoever copies them next wait for the many small stores.
inline void StoreFifteen(char* out, Wide text) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto first = static_cast<std::uint64_t>(text);
    const auto last = static_cast<std::uint64_t>(text >> 56);  // bytes 7 to 14
    std::memcpy(out, &first, 8);
    std::memcpy(out + 7, &last, 8);
  } else {
    for (std::size_t i = 0; i < 15; ++i) out[i] = static_cast<char>(text >> (8 * i));
  }
}

// A string of at most 15 bytes lives inside the string object itself: a short plain number
// text is stored straight into it. The string is cut at the text's length.
inline std::string ShortPlainText(char sign, Wide characters, const Layout& layout, bool printed) {
  std::size_t length;
  const Wide text = ShortPlainBytes(sign, characters, layout, printed, length);
  std::string result(15, '\0');
  StoreFifteen(result.data(), text);
  result.erase(length);
  return result;
}

// Stores the 16 bytes of bytes, the lowest first, as two words from the two registers that hold
// them: one 16-byte store would go through memory first, its load waiting for the two halves.
inline void StoreSixteen(char* out, Wide bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto low = static_cast<std::uint64_t>(bytes);
    const auto high = static_cast<std::uint64_t>(bytes >> 64);
    std::memcpy(out, &low, 8);
    std::memcpy(out + 8, &high, 8);
  } else {
    for (int i = 0; i < 16; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
  }
}


// The number text written byte by byte, in any form: for the texts that ShortPlainText does
// not take.
template <char kExponentLetter>
[[gnu::always_inline]] inline std::size_t LongRealChars(char sign, Wide characters,
                                                        const Layout& layout, bool printed,
                                                        char* text) {
  text[0] = sign;
  char* const out = text + 1;
  const int count = layout.count;
  const int before = layout.before;
  char* end = out + PlainLength(layout);
  if (layout.plain && before <= 0) {
    out[0] = '.';
    StoreSixteen(out + 1, kWideZeroCharacters);
    StoreSixteen(out + 1 - before, characters);
  } else if (layout.plain) {
    StoreSixteen(out, characters);  // the zeros after the shown digits are in place already
    if (before < count) {
      out[before] = '.';
      StoreSixteen(out + before + 1, characters >> (8 * before));
    }
  } else {
    out[0] = static_cast<char>(characters);
    out[1] = '.';
    StoreSixteen(out + 2, characters >> 8);
    end = out + (count > 1 ? count + 1 : 1);
    const int power = before - 1;
    *end++ = kExponentLetter;
    *end++ = power < 0 ? '-' : '+';
    auto exponent = static_cast<std::uint32_t>(std::abs(power));
    if (exponent >= 100) {
      *end++ = static_cast<char>('0' + exponent / 100);
      exponent %= 100;
    }
    *end++ = static_cast<char>('0' + exponent / 10);
    *end++ = static_cast<char>('0' + exponent % 10);
  }
  if (printed) *end++ = ' ';
  return static_cast<std::size_t>(end - text);
}

template <char kExponentLetter>
std::string LongRealText(char sign, Wide characters, const Layout& layout, bool printed) {
  char text[kNumberTextRoom];
  return std::string(text, LongRealChars<kExponentLetter>(sign, characters, layout, printed, text));
}

constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000ULL;

// Infinities and not-a-number cannot come out of the programs' arithmetic (an overflow stops
// the program first); should one reach here it is written as the sign character then "INF",
// or as " NAN", so that it can never be mistaken for a number.
std::string ZeroOrNonFiniteText(char sign, std::uint64_t magnitudeBits, bool printed) {
  std::string text = magnitudeBits == 0 ? " 0" : magnitudeBits == kInfinityBits ? " INF" : " NAN";
  if (magnitudeBits == kInfinityBits) text[0] = sign;
  if (printed) text += ' ';
  return text;
}

// A real taken apart for its number text: the sign character, and for a finite value other
// than zero its rounded digits and their layout.
struct RealParts {
  char sign;
  std::uint64_t magnitudeBits;
  bool ordinary;  // finite and not zero
  DigitText digits;
  Layout layout;
};

template <int kBudget>
inline RealParts RealPartsOf(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t magnitudeBits = bits & ~(std::uint64_t{1} << 63);
  const char sign = bits != magnitudeBits && magnitudeBits != 0 ? '-' : ' ';
  if (magnitudeBits - 1 >= kInfinityBits - 1) return {sign, magnitudeBits, false, {}, {}};
  const DigitText digits = RoundedDigits<kBudget>(std::bit_cast<double>(magnitudeBits));
  return {sign, magnitudeBits, true, digits, LayoutOf<kBudget>(digits)};
}

// Whether the text fits the 15 bytes that ShortPlainBytes builds.
inline bool IsShortPlain(const Layout& layout, bool printed) {
  return layout.plain && 1 + PlainLength(layout) + (printed ? 1 : 0) <= 15;
}

// The number text of a real of digit budget kBudget (16 or 7), with the blank of the printed
// form when asked for.
template <int kBudget, char kExponentLetter>
inline std::string RealText(double value, bool printed) {
  const RealParts parts = RealPartsOf<kBudget>(value);
  if (!parts.ordinary) return ZeroOrNonFiniteText(parts.sign, parts.magnitudeBits, printed);
  if (IsShortPlain(parts.layout, printed)) {
    return ShortPlainText(parts.sign, parts.digits.characters, parts.layout, printed);
  }
  return LongRealText<kExponentLetter>(parts.sign, parts.digits.characters, parts.layout, printed);
}

// The number text of an integer, and with printed its trailing blank, built in one pass: point
// numbers and counts go out once per record.
template <class Integer>
std::string IntegerText(Integer value, bool printed) {
  char text[16];
  text[0] = value < 0 ? '-' : ' ';
  const auto magnitude = static_cast<std::uint32_t>(value < 0 ? -static_cast<std::int64_t>(value)
                                                              : static_cast<std::int64_t>(value));
  char* end = std::to_chars(text + 1, text + sizeof text - 1, magnitude).ptr;
  if (printed) *end++ = ' ';
  return std::string(text, end);
}

}  // namespace

std::string NumberText(std::int16_t value) { return IntegerText(value, false); }
std::string NumberText(std::int32_t value) { return IntegerText(value, false); }
std::string NumberText(float value) { return RealText<7, 'E'>(value, false); }
std::string NumberText(double value) { return RealText<16, 'D'>(value, false); }

std::size_t WriteNumberText(double value, char* out) {
  const RealParts parts = RealPartsOf<16>(value);
  if (!parts.ordinary) {
    const std::string text = ZeroOrNonFiniteText(parts.sign, parts.magnitudeBits, false);
    std::memcpy(out, text.data(), text.size());
    return text.size();
  }
  // Written with the fixed stores of the long form whatever the length: in a run of mixed
  // values a choice of form by length would be guessed wrong too often to pay.
  return LongRealChars<'D'>(parts.sign, parts.digits.characters, parts.layout, false, out);
}

std::string PrintedNumberText(std::int16_t value) { return IntegerText(value, true); }
std::string PrintedNumberText(std::int32_t value) { return IntegerText(value, true); }
std::string PrintedNumberText(float value) { return RealText<7, 'E'>(value, true); }
std::string PrintedNumberText(double value) { return RealText<16, 'D'>(value, true); }

// --- Format strings ---------------------------------------------------------------------

namespace {

constexpr int kMaxDigitField = 24;

// One field of a format: a run of "#" (numeric) or a backslash, blanks and a backslash.
struct Field {
  std::size_t start;  // position in the format
  std::size_t width;
  bool numeric;
};

// The field starting at position, if one does: numeric runs of "#", or "\", blanks, "\".
std::optional<Field> FieldAt(std::string_view format, std::size_t position) {
  if (format[position] == '#') {
    std::size_t end = position;
    while (end < format.size() && format[end] == '#') ++end;
    return Field{position, end - position, true};
  }
  if (format[position] == '\\') {
    std::size_t end = position + 1;
    while (end < format.size() && format[end] == ' ') ++end;
    if (end < format.size() && format[end] == '\\')
      return Field{position, end + 1 - position, false};
  }
  return std::nullopt;
}

std::vector<Field> FindFields(std::string_view format) {
  std::vector<Field> fields;
  for (std::size_t position = 0; position < format.size();) {
    const std::optional<Field> field = FieldAt(format, position);
    if (!field) {
      ++position;
      continue;
    }
    if (field->numeric && field->width > kMaxDigitField) Fail(kIllegalFunctionCall);
    fields.push_back(*field);
    position += field->width;
  }
  if (fields.empty()) Fail(kIllegalFunctionCall);
  return fields;
}

// The decimal digits of a whole, finite, non-negative value, exactly.
std::string WholeDigits(double whole) {
  char text[320];
  char* end = std::to_chars(text, text + sizeof text, whole, std::chars_format::fixed, 0).ptr;
  return std::string(text, end);
}

// A value rounded to a whole number, halves away from zero, right-aligned in width columns.
// A text longer by 1 to 4 columns is written whole after a "%". Still wider values, and
// infinities, come out as "%" and the value's 64-bit number text without its blank sign, so
// a field never turns into hundreds of digits.
void AppendNumericField(std::string& line, double value, std::size_t width) {
  const double whole = std::round(value);
  if (std::isfinite(whole)) {
    std::string text(value < 0 ? 1 : 0, '-');
    text += WholeDigits(std::fabs(whole));
    if (text.size() <= width) {
      line.append(width - text.size(), ' ');
      line += text;
      return;
    }
    if (text.size() <= width + 4) {
      line += '%';
      line += text;
      return;
    }
  }
  const std::string number = NumberText(std::isfinite(whole) ? whole : value);
  line += '%';
  line.append(number, number[0] == ' ' ? 1 : 0);
}

// Every numeric kind is exact as a 64-bit real.
double NumericValue(const FormatItem& item) {
  return std::visit(
      [](auto value) -> double {
        if constexpr (std::is_arithmetic_v<decltype(value)>) {
          return value;
        } else {
          return 0;
        }
      },
      item);
}

void AppendStringField(std::string& line, std::string_view text, std::size_t width) {
  const std::string_view kept = text.substr(0, width);
  line += kept;
  line.append(width - kept.size(), ' ');
}

}  // namespace

std::string FormatUsing(std::string_view format, std::initializer_list<FormatItem> items) {
  const std::vector<Field> fields = FindFields(format);
  // The literal text after field i runs to the next field, or to the end of the format.
  auto literalAfter = [&](std::size_t i) {
    const std::size_t start = fields[i].start + fields[i].width;
    const std::size_t end = i + 1 < fields.size() ? fields[i + 1].start : format.size();
    return format.substr(start, end - start);
  };
  const std::string_view lead = format.substr(0, fields[0].start);

  std::string line(lead);
  std::size_t next = 0;
  for (const FormatItem& item : items) {
    if (next == fields.size()) {
      next = 0;
      line += lead;
    }
    const Field& field = fields[next];
    if (const auto* text = std::get_if<std::string_view>(&item)) {
      if (field.numeric) Fail(kTypeMismatch);
      AppendStringField(line, *text, field.width);
    } else {
      if (!field.numeric) Fail(kTypeMismatch);
      AppendNumericField(line, NumericValue(item), field.width);
    }
    line += literalAfter(next);
    ++next;
  }
  return line;
}

// --- Text to number ---------------------------------------------------------------------

namespace {

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsInnerSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// The power of ten of the first nonzero digit of a gathered mantissa ("-12.5" gives 1).
std::int64_t LeadingPower(std::string_view mantissa) {
  std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  const std::size_t lead = mantissa.find_first_of("123456789");
  return lead < point ? static_cast<std::int64_t>(point - lead) - 1
                      : -static_cast<std::int64_t>(lead - point);
}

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

// --- Kind conversions -------------------------------------------------------------------

namespace {

// The nearest whole number, halves going to the even one, whatever the rounding mode.
double RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;  // exact for every double
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2) != 0)) return below + 1;
  return below;
}

template <class Integer>
Integer ToInteger(double value) {
  const double whole = RoundHalfEven(value);
  if (!(whole >= std::numeric_limits<Integer>::min() &&
        whole <= std::numeric_limits<Integer>::max())) {
    Fail(kOverflow);
  }
  return static_cast<Integer>(whole);
}

}  // namespace

std::int16_t ToInt16(double value) { return ToInteger<std::int16_t>(value); }
std::int32_t ToInt32(double value) { return ToInteger<std::int32_t>(value); }

float ToSingle(double value) {
  // From the largest float plus half its last place up, the nearest float is infinite.
  constexpr double kFirstBeyond = 0x1.ffffffp127;
  if (!(std::fabs(value) < kFirstBeyond)) Fail(kOverflow);
  return static_cast<float>(value);
}

std::string HexText(std::int32_t value) {
  char text[8];
  char* end = std::to_chars(text, text + sizeof text, static_cast<std::uint32_t>(value), 16).ptr;
  return UpperCase(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// --- Text operations --------------------------------------------------------------------

std::string TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string MidText(std::string_view text, int start) {
  if (start < 1) Fail(kIllegalFunctionCall);
  const auto first = static_cast<std::size_t>(start - 1);
  return first >= text.size() ? std::string() : std::string(text.substr(first));
}

std::string MidText(std::string_view text, int start, int count) {
  if (start < 1 || count < 0) Fail(kIllegalFunctionCall);
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return std::string();
  return std::string(text.substr(first, static_cast<std::size_t>(count)));
}

std::string LeftText(std::string_view text, int n) {
  if (n < 0) Fail(kIllegalFunctionCall);
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string RightText(std::string_view text, int n) {
  if (n < 0) Fail(kIllegalFunctionCall);
  const auto count = std::min(static_cast<std::size_t>(n), text.size());
  return std::string(text.substr(text.size() - count));
}

int FindText(int start, std::string_view text, std::string_view sought) {
  if (start < 1) Fail(kIllegalFunctionCall);
  const auto first = static_cast<std::size_t>(start - 1);
  if (text.empty() || first >= text.size()) return 0;
  const std::size_t found = text.find(sought, first);
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (bytes != 0) return bytes < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string CharText(int code) {
  if (code < 0 || code > 255) Fail(kIllegalFunctionCall);
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int FirstCode(std::string_view text) {
  if (text.empty()) Fail(kIllegalFunctionCall);
  return static_cast<unsigned char>(text[0]);
}

// A count beyond the longest text is refused like any other result that no text can hold.
std::string RepeatText(int n, std::string_view text) {
  if (text.empty() || n < 0 || static_cast<std::size_t>(n) > kMaxTextLength) {
    Fail(kIllegalFunctionCall);
  }
  return std::string(static_cast<std::size_t>(n), text[0]);
}

std::string JoinText(std::string_view a, std::string_view b) {
  if (a.size() + b.size() > kMaxTextLength) Fail(kIllegalFunctionCall);
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined += a;
  joined += b;
  return joined;
}

}  // namespace textio
