// Number texts and the kind conversions. A real's text is made in three steps, read below in
// that order: its digits (the exact decimal expansion rounded to 16 digits, then to the kind's
// budget), their layout (plain or exponent form), and the bytes written.
#include "textio/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "textio/error.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

template <int kBudget, char kExponentLetter>
std::string RealText(double value, bool printed);
template <int kBudget, char kExponentLetter>
std::size_t WriteRealText(double value, bool printed, char* text);
template <int kBudget>
NumberDigits DigitsOf(double value);
template <class Integer>
std::string IntegerText(Integer value, bool printed);
template <class Integer>
Integer ToInteger(double value);

}  // namespace

std::string NumberText(std::int16_t value) { return IntegerText(value, false); }
std::string NumberText(std::int32_t value) { return IntegerText(value, false); }
std::string NumberText(float value) { return RealText<7, 'E'>(value, false); }
std::string NumberText(double value) { return RealText<16, 'D'>(value, false); }

std::string PrintedNumberText(std::int16_t value) { return IntegerText(value, true); }
std::string PrintedNumberText(std::int32_t value) { return IntegerText(value, true); }
std::string PrintedNumberText(float value) { return RealText<7, 'E'>(value, true); }
std::string PrintedNumberText(double value) { return RealText<16, 'D'>(value, true); }

std::size_t WriteNumberText(double value, char* out) {
  return WriteRealText<16, 'D'>(value, false, out);
}

NumberDigits NumberDigitsOf(double value) { return DigitsOf<16>(value); }
NumberDigits NumberDigitsOf(float value) { return DigitsOf<7>(value); }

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

namespace {

__extension__ typedef unsigned __int128 Wide;

// The digits of a number text: the characters of the kind's budget of digits, trailing zeros
// included, the first digit in the lowest byte, of which count are shown; magnitude = the
// shown digits x 10^exponent.
struct DigitText {
  Wide characters;
  int count;
  int exponent;
};

// Where the digits go: count of them shown, before the decimal point, and the form.
struct Layout {
  int count;
  int before;
  bool plain;
};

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
RealParts RealPartsOf(double value);
template <char kExponentLetter>
std::size_t WriteDigits(char sign, const DigitText& digits, const Layout& layout, bool printed,
                        char* text);
std::size_t WriteZeroOrNonFinite(char sign, std::uint64_t magnitudeBits, bool printed, char* text);
void StoreSixteen(char* out, Wide bytes);

// The number text of a real of digit budget kBudget (16 or 7), with the blank of the printed
// form when asked for.
template <int kBudget, char kExponentLetter>
std::string RealText(double value, bool printed) {
  char text[kNumberTextRoom];
  return std::string(text, WriteRealText<kBudget, kExponentLetter>(value, printed, text));
}

template <int kBudget, char kExponentLetter>
std::size_t WriteRealText(double value, bool printed, char* text) {
  const RealParts parts = RealPartsOf<kBudget>(value);
  if (!parts.ordinary) return WriteZeroOrNonFinite(parts.sign, parts.magnitudeBits, printed, text);
  return WriteDigits<kExponentLetter>(parts.sign, parts.digits, parts.layout, printed, text);
}

template <int kBudget>
NumberDigits DigitsOf(double value) {
  const RealParts parts = RealPartsOf<kBudget>(value);
  NumberDigits digits;
  digits.negative = parts.sign == '-';
  if (parts.ordinary) {
    StoreSixteen(digits.characters.data(), parts.digits.characters);
    digits.count = parts.digits.count;
    digits.exponent = parts.digits.exponent;
  } else if (parts.magnitudeBits == 0) {
    digits.characters[0] = '0';
    digits.count = 1;
  }
  return digits;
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

// --- The digits ---------------------------------------------------------------------------

constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000ULL;

template <int kBudget>
DigitText RoundedDigits(double magnitude);
template <int kBudget>
Layout LayoutOf(const DigitText& digits);

template <int kBudget>
RealParts RealPartsOf(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t magnitudeBits = bits & ~(std::uint64_t{1} << 63);
  const char sign = bits != magnitudeBits && magnitudeBits != 0 ? '-' : ' ';
  if (magnitudeBits - 1 >= kInfinityBits - 1) return {sign, magnitudeBits, false, {}, {}};
  const DigitText digits = RoundedDigits<kBudget>(std::bit_cast<double>(magnitudeBits));
  return {sign, magnitudeBits, true, digits, LayoutOf<kBudget>(digits)};
}

// A positive magnitude as exactly 16 digits (10^15 <= digits < 10^16) x 10^exponent.
struct Decimal {
  std::uint64_t digits;
  int exponent;
};

std::optional<Decimal> RoundToSixteenDigitsFast(double magnitude);
Decimal RoundToSixteenDigitsSlow(double magnitude);
std::uint64_t EightDigitCharacters(std::uint32_t value);
int TrailingZeroDigits(std::uint64_t characters);

template <int kBudget>
DigitText RoundedDigits(double magnitude) {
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

constexpr std::array<std::uint64_t, 17> kPowersOfTen = [] {
  std::array<std::uint64_t, 17> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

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
std::optional<Decimal> RoundToSixteenDigitsFast(double magnitude) {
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

// The characters of the eight digits of value < 10^8, leading zeros included, the first in the
// lowest byte. value x 2^57 / 10^6 holds the first two digits above bit 57 and the others as
// a binary fraction below it, and multiplying that fraction by 100 brings the next two up;
// value x 2^50 / 10^4 does the same for the last four. Two chains of two multiplications
// each, where dividing by 10 would take eight in a row. (With both factors rounded up, every
// value below 10^8 comes out exactly, as checking all of them shows.)
std::uint64_t EightDigitCharacters(std::uint32_t value) {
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

// '0' in every byte.
constexpr std::uint64_t kZeroCharacters = 0x3030303030303030ULL;

// How many of the eight digit characters are zeros at the end: the top bytes that are '0'.
int TrailingZeroDigits(std::uint64_t characters) {
  return std::countl_zero(characters ^ kZeroCharacters) / 8;
}

// --- The layout ---------------------------------------------------------------------------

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

// --- The bytes ----------------------------------------------------------------------------

// '0' in each of the 16 bytes.
constexpr Wide kWideZeroCharacters = ~Wide{0} / 0xFF * '0';

// The number text in either form, with fixed 16-byte stores whatever its length: in a run of
// mixed values a choice of stores by length would be guessed wrong too often to pay.
template <char kExponentLetter>
std::size_t WriteDigits(char sign, const DigitText& digits, const Layout& layout, bool printed,
                        char* text) {
  const Wide characters = digits.characters;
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

// Infinities and not-a-number cannot come out of the programs' arithmetic (an overflow stops
// the program first); should one reach here it is written as the sign character then "INF",
// or as " NAN", so that it can never be mistaken for a number.
std::size_t WriteZeroOrNonFinite(char sign, std::uint64_t magnitudeBits, bool printed, char* text) {
  const std::string_view body = magnitudeBits == 0               ? "0"
                                : magnitudeBits == kInfinityBits ? "INF"
                                                                 : "NAN";
  text[0] = magnitudeBits == kInfinityBits ? sign : ' ';
  std::memcpy(text + 1, body.data(), body.size());
  std::size_t length = 1 + body.size();
  if (printed) text[length++] = ' ';
  return length;
}

// Stores the 16 bytes of bytes, the lowest first, as two words from the two registers that hold
// them: one 16-byte store would go through memory first, its load waiting for the two halves.
void StoreSixteen(char* out, Wide bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto low = static_cast<std::uint64_t>(bytes);
    const auto high = static_cast<std::uint64_t>(bytes >> 64);
    std::memcpy(out, &low, 8);
    std::memcpy(out + 8, &high, 8);
  } else {
    for (int i = 0; i < 16; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
  }
}

}  // namespace
}  // namespace textio
