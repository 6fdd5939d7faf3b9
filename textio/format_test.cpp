// Number texts, the text-to-number rule, format strings, kind conversions and the text
// operations, at their edges: ties, carries, exponent boundaries, radix prefixes and errors.
#include "textio/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "textio/error.h"

namespace textio {
namespace {

// The message of the run-time error that the call raises, or "no error".
template <class Call>
std::string ErrorOf(Call call) {
  // Only RuntimeError is turned into a text. An exception of an unrelated type leaves this
  // function and fails the calling test instead of being compared.
  try {
    call();
  } catch (const RuntimeError& error) {
    return error.what();
  }
  return "no error";
}

using Number = std::variant<std::int16_t, std::int32_t, float, double>;

// The visitor passes the held alternative with its own type, so the overload for that kind is
// called and nothing is widened to double on the way.
std::string TextOf(const Number& value) {
  return std::visit([](auto v) { return NumberText(v); }, value);
}

// The type of the literal picks the kind, and the kind changes the text: 1e16f is expected as "
// 1E+16", 1e16 as " 1D+16". Dropping an f suffix therefore changes what a case checks.
struct NumberTextCase {
  Number value;
  const char* text;
};

// Every 64-bit text is also checked in the form written into a caller's buffer.
void ExpectNumberTexts(const std::vector<NumberTextCase>& cases) {
  for (const NumberTextCase& c : cases) {
    // The index printed on failure follows the order in Number: 0 and 1 are the 16-bit and 32-bit
    // integers, 2 is float, 3 is double.
    EXPECT_EQ(c.text, TextOf(c.value)) << "kind " << c.value.index();
    if (const double* real = std::get_if<double>(&c.value)) {
      // The view is bounded by what WriteNumberText returns, so the comparison needs no
      // terminating zero in the buffer.
      char out[kNumberTextRoom];
      EXPECT_EQ(c.text, std::string_view(out, WriteNumberText(*real, out))) << *real;
    }
  }
}

// A non-negative number has a blank where a negative one has its minus. The lowest 32-bit value is
// written as a difference because 2147483648 does not fit an int.
TEST(NumberTextTest, Integers) {
  ExpectNumberTexts({
      {std::int16_t{0}, " 0"},
      {std::int16_t{-5}, "-5"},
      {std::int16_t{32767}, " 32767"},
      {std::int16_t{-32768}, "-32768"},
      {std::int32_t{0}, " 0"},
      {std::int32_t{2147483647}, " 2147483647"},
      {std::int32_t{-2147483647 - 1}, "-2147483648"},
  });
}

// Floats show up to seven significant digits. Plain form holds while at most seven digits stand
// before the point and at most seven after it: .0012345 has seven decimals and stays plain, while
// .001234567 would need nine and becomes 1.234567E-03. Negative zero loses its sign.
TEST(NumberTextTest, SinglePrecisionExamples) {
  ExpectNumberTexts({
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {1234567.0f, " 1234567"},
      {1234567.5f, " 1234568"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {0.0000001f, " .0000001"},
      {0.00000001f, " 1E-08"},
      {0.00000015f, " 1.5E-07"},
      {0.0012345f, " .0012345"},
      {0.001234567f, " 1.234567E-03"},
      {1e16f, " 1E+16"},
  });
}

// The same pattern with sixteen digits and the letter D: 1e15 has sixteen digits and stays plain,
// 1e16 has seventeen and does not. Below one, 1e-16 needs sixteen decimals and stays plain, 1e-17
// needs one more.
TEST(NumberTextTest, DoublePrecisionExamples) {
  ExpectNumberTexts({
      {0.0, " 0"},
      {-0.0, " 0"},
      {0.1, " .1"},
      {1.0 / 3.0, " .3333333333333333"},
      {1234.56, " 1234.56"},
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {12345678901234567.0, " 1.234567890123457D+16"},
      {1e-16, " .0000000000000001"},
      {1e-17, " 1D-17"},
      {1e100, " 1D+100"},
      {1523456.7891, " 1523456.7891"},
      {-1523456.7891, "-1523456.7891"},
  });
}

// An exact tie goes up, where half-even rounding would keep the even digit.
TEST(NumberTextTest, TiesGoAwayFromZero) {
  // These values are 2^51 + 0.5 and 2^21 + 0.5, which their kinds hold exactly, so the ties are
  // real. The last kept digit is an even 8 or 2, the case in which the two rounding rules differ.
  ExpectNumberTexts({
      {2251799813685248.5, " 2251799813685249"},
      {-2251799813685248.5, "-2251799813685249"},
      {2097152.5f, " 2097153"},
      {-2097152.5f, "-2097153"},
      {0.5f, " .5"},
  });
}

// Values whose 17-digit correctly rounded text ends in 5 although the exact expansion lies
// below the tie ("down") or above it ("up"): rounding that 17-digit text again goes wrong.
TEST(NumberTextTest, NearTiesFollowTheExactExpansion) {
  // In the first case the 17-digit text is 2171862.7123524775, and rounding that once more would
  // end in 478. The stored value is slightly smaller, so the right sixteen digits end in 477. The
  // digits have to come from one rounding of the exact value.
  ExpectNumberTexts({
      {2171862.7123524775, " 2171862.712352477"},          // down, 2171862.71235247747...
      {3.0118613557160245e-06, " 3.011861355716024D-06"},  // down
      {1.3404727856246165e-07, " 1.340472785624617D-07"},  // up, 1.340472785624616524...
      {1.2218140517885415e+23, " 1.221814051788541D+23"},  // down, 1.22181405178854148...
      {5.6036852283600745e+20, " 5.603685228360075D+20"},  // up, exactly ...074526720
      {3.0091660419090775e-20, " 3.009166041909077D-20"},  // down
      {4.4147414103293125e-15, " 4.414741410329313D-15"},  // up
      {1e23, " 9.999999999999999D+22"},  // 99999999999999991611392, not the shortest text
  });
}

// A binary value just below a decimal one still shows the short decimal.
TEST(NumberTextTest, ShortDecimalsJustBelowInBinary) {
  // For example, 2.675 is stored as 2.67499999999999982. At sixteen digits that rounds to
  // 2.675000000000000, and dropping the trailing zeros leaves 2.675. Cutting digits off instead of
  // rounding would show a run of nines.
  ExpectNumberTexts({
      {0.15, " .15"},
      {0.15f, " .15"},
      {1.15f, " 1.15"},
      {0.3f, " .3"},
      {2.675, " 2.675"},
  });
}

// A carry through all digits gives the single 1 one decade higher, which can change the form.
TEST(NumberTextTest, CarryIntoNextDecade) {
  // The exponent can be settled only after rounding: 9.9999999982e-24 at seven digits becomes
  // 10.00000e-24, which is 1E-23. The value 9999999 is exact in seven digits and must not carry.
  ExpectNumberTexts({
      {9.9999995e-33f, " 1E-32"},  // 9.9999995027e-33
      {1e-23f, " 1E-23"},          // 9.9999999982e-24
      {8388607.5f, " 8388608"},
      {1e-243, " 1D-243"},  // 9.99999999999999995383e-244
      {9999999.0f, " 9999999"},
  });
}

// Digits decide the form along with the size: 1e-16 alone is plain, but 1.234e-16 would need
// nineteen decimals. Exponents have at least two digits and take a third from 100 on, without
// padding.
TEST(NumberTextTest, FormBoundaries) {
  ExpectNumberTexts({
      {1234567890123456.0, " 1234567890123456"},
      {1.234e-16, " 1.234D-16"},
      {0.0000001234, " .0000001234"},
      {1e10f, " 1E+10"},
      {1.5e-10f, " 1.5E-10"},
      {1000000.0f, " 1000000"},
      {100.0, " 100"},
      {1e-99, " 1D-99"},
      {1.5e-100, " 1.5D-100"},
      {-2.5e-300, "-2.5D-300"},
  });
}

// Subnormal values still show the full count of digits from their exact expansion, though the
// smallest holds a single bit. The text of the largest double is rounded up past that double, so
// it does not read back to the same value.
TEST(NumberTextTest, ExtremesOfEachKind) {
  ExpectNumberTexts({
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {std::numeric_limits<double>::min(), " 2.225073858507201D-308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  });
}

// Never produced by the programs' arithmetic; chosen so it cannot pass for a number.
TEST(NumberTextTest, InfinityAndNotANumber) {
  // The sign column is kept here too: a blank before INF and NAN, a minus for negative infinity.
  ExpectNumberTexts({
      {std::numeric_limits<double>::infinity(), " INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), " NAN"},
  });
}

// True when a call with exactly this argument type compiles. A deleted overload and an ambiguous
// call both count as not accepted.
template <class T>
concept HasNumberText = requires(T value) {
  NumberText(value);
};

TEST(NumberTextTest, OnlyTheFourKindsAreAccepted) {
  // These checks run during compilation, so a wrong overload set stops the build rather than
  // failing at run time.
  static_assert(HasNumberText<std::int16_t> && HasNumberText<std::int32_t>);
  static_assert(HasNumberText<float> && HasNumberText<double>);
  static_assert(!HasNumberText<long long> && !HasNumberText<unsigned>);
  // With four plain overloads char and bool would be promoted to int and quietly taken as 32-bit
  // numbers, so they have to be excluded explicitly.
  static_assert(!HasNumberText<char> && !HasNumberText<bool> && !HasNumberText<long double>);
}

TEST(PrintedNumberTextTest, IsTheNumberTextAndOneBlankForEveryPointNumber) {
  // The counter is an int because a 16-bit one could never pass 32767 and end the loop.
  for (int number = -32768; number <= 32767; ++number) {
    const auto value = static_cast<std::int16_t>(number);
    // ASSERT stops at the first mismatch; a systematic error would otherwise report up to 65536
    // lines.
    ASSERT_EQ(NumberText(value) + " ", PrintedNumberText(value)) << number;
  }
  for (std::int32_t value : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
    EXPECT_EQ(NumberText(value) + " ", PrintedNumberText(value)) << value;
  }
}

// The sign column in front and the blank behind are independent: 7 gives three characters, and
// -2.5 gives its minus, the digits and one blank.
TEST(PrintedNumberTextTest, AddsOneBlank) {
  EXPECT_EQ(" 7 ", PrintedNumberText(std::int16_t{7}));
  EXPECT_EQ("-2.5 ", PrintedNumberText(-2.5));
  EXPECT_EQ(" 0 ", PrintedNumberText(std::int32_t{0}));
  EXPECT_EQ(" 0 ", PrintedNumberText(-0.0f));
  EXPECT_EQ(" 1.234568E+07 ", PrintedNumberText(12345678.0f));
}

// The blank replaces whatever lies past the digits, in every form, whether the text fits a
// string's own storage (15 bytes), just fills it, or only fits with the blank left out.
TEST(PrintedNumberTextTest, EveryFormTakesExactlyOneBlank) {
  struct Case {
    // The kind matters here as well, since floats and doubles reach the exponent form at different
    // lengths.
    Number value;
    const char* printed;
  };
  const std::vector<Case> cases = {
      {1000.0, " 1000 "},  // zeros after the last shown digit
      {120.0, " 120 "},
      {-0.5, "-.5 "},
      {-0.00125, "-.00125 "},                  // a point, then zeros
      {1234567.891234, " 1234567.891234 "},    // 15 bytes before the blank
      {12345678.912345, " 12345678.912345 "},  // 16 bytes before the blank
      {1e-13, " .0000000000001 "},             // 15 bytes before the blank
      {1.5e-13, " .00000000000015 "},
      {1e-16, " .0000000000000001 "},
      {1.0 / 3.0, " .3333333333333333 "},
      {1e100, " 1D+100 "},
      {100.0f, " 100 "},
      {0.0000001f, " .0000001 "},
      {1.5e-10f, " 1.5E-10 "},
      {-0.0001234567f, "-1.234567E-04 "},
  };
  for (const Case& c : cases) {
    const std::string printed = std::visit([](auto v) { return PrintedNumberText(v); }, c.value);
    // The literal pins the text itself, and the next check ties it to NumberText. An error shared
    // by both functions would pass the second check alone.
    EXPECT_EQ(c.printed, printed) << "kind " << c.value.index();
    EXPECT_EQ(TextOf(c.value) + ' ', printed) << "kind " << c.value.index();
  }
}

// The NumberText of a value is read back to that value's 16-digit rounding.
TEST(NumberTextTest, ReadsBackThroughParseNumber) {
  for (const double value : {1523456.7891, -0.001, 1e300, 2.5e-300, 1.0 / 7.0, 65535.0}) {
    const double back = ParseNumber(NumberText(value));
    // Sixteen digits are off by at most 5e-16 of the value, and reading back adds about 1.1e-16,
    // so a relative 1e-15 leaves room for both and still catches a wrong digit before the last.
    EXPECT_NEAR(value, back, std::fabs(value) * 1e-15) << NumberText(value);
  }
}

// --- Format strings ----------------------------------------------------------------------

constexpr const char* kCounterFormat =
    "     #####        #####       #####        #####         #####         #####";
// A string field counts its two backslashes as columns, so nine blanks between them make eleven.
// Each backslash is doubled in the source.
constexpr const char* kLayerListFormat =
    "   ####     \\         \\        ####       \\         \\";

TEST(FormatUsingTest, EntityCounterLine) {
  using I = std::int16_t;
  EXPECT_EQ("         1           22         333         4444             0         12345",
            FormatUsing(kCounterFormat, {I{1}, I{22}, I{333}, I{4444}, I{0}, I{12345}}));
}

TEST(FormatUsingTest, LayerListLine) {
  using I = std::int16_t;
  // The 16-character name is cut to the eleven columns of its field, and CONTOURS is filled up
  // with three blanks.
  EXPECT_EQ("      1     CONTOURS             12       A_VERY_LONG",
            FormatUsing(kLayerListFormat, {I{1}, "CONTOURS", I{12}, "A_VERY_LONG_NAME"}));
  // The padding of the last field stays, so the line ends in nine blanks after AB. The "0" is a
  // text and goes left-aligned into a string field.
  EXPECT_EQ("    260     0                    -1       AB         ",
            FormatUsing(kLayerListFormat, {I{260}, "0", I{-1}, "AB"}));
}

TEST(FormatUsingTest, NumericFields) {
  struct Case {
    const char* format;
    Number value;
    const char* line;
  };
  // Halves go away from zero here, unlike in ToInt16: 2.5 gives 3. The value 0.49999999999999994
  // must give 0, although adding 0.5 and taking the floor would give 1, because that sum rounds to
  // 1.0. A text one to four columns too wide is kept whole after "%", as with 123456 in two
  // columns.
  const std::vector<Case> cases = {
      {"#####", std::int16_t{0}, "    0"},
      {"#####", std::int16_t{-12}, "  -12"},
      {"#####", std::int32_t{123456}, "%123456"},
      {"###", std::int16_t{-12}, "-12"},
      {"###", std::int16_t{-123}, "%-123"},
      {"##", std::int32_t{123456}, "%123456"},  // four too wide
      {"###", 2.5, "  3"},
      {"###", -2.5, " -3"},
      {"###", 2.5f, "  3"},
      {"###", 0.4, "  0"},
      {"###", -0.4, " -0"},  // negative, though it rounds to zero
      {"###", -0.0, "  0"},
      {"###", 0.49999999999999994, "  0"},
      {"###", 1.4999999f, "  1"},
      {"########################", 1e23, " 99999999999999991611392"},
      // Five or more too wide: "%" and the 64-bit number text of the rounded value.
      {"#", std::int32_t{123456}, "%123456"},
      {"#####", 1e20, "%1D+20"},
      {"#####", -1.5e20, "%-1.5D+20"},
      {"#####", std::numeric_limits<double>::infinity(), "%INF"},
  };
  // Number and the item type of FormatUsing are different variants, so each value is unwrapped and
  // passed on as its plain kind.
  for (const Case& c : cases) {
    const std::string line =
        std::visit([&](auto v) { return FormatUsing(c.format, {v}); }, c.value);
    EXPECT_EQ(c.line, line) << c.format << " with " << TextOf(c.value);
  }
}

TEST(FormatUsingTest, StringFields) {
  // The bar after the field shows where its eleven columns end, which makes cut and padded texts
  // easy to tell apart.
  EXPECT_EQ("ABCDEFGHIJK|", FormatUsing("\\         \\|", {"ABCDEFGHIJKLMN"}));
  EXPECT_EQ("AB         |", FormatUsing("\\         \\|", {"AB"}));
  EXPECT_EQ("AB|", FormatUsing("\\\\|", {"ABC"}));  // no blanks: two columns
  EXPECT_EQ("  |", FormatUsing("\\\\|", {""}));
  // A backslash without a closing one is an ordinary character.
  EXPECT_EQ("\\ x 7", FormatUsing("\\ x #", {std::int16_t{7}}));
}

TEST(FormatUsingTest, ItemsRestartTheFormatAndEndTheLine) {
  using I = std::int16_t;
  // On a restart the text before the first field is written again directly after the text that
  // ended the previous round, hence "BA" without a blank.
  EXPECT_EQ("A 1 BA 2 BA 3 B", FormatUsing("A## B", {I{1}, I{2}, I{3}}));
  // After the last item the literal text still runs up to the next field and stops there, so the
  // second bracket opens but its field and closing bracket do not appear.
  EXPECT_EQ("[ 5] and [", FormatUsing("[##] and [##]", {I{5}}));
  EXPECT_EQ("x=1 y=2 x=3 y=", FormatUsing("x=# y=# ", {I{1}, I{2}, I{3}}));
  EXPECT_EQ("7 ab", FormatUsing("# \\\\", {I{7}, "abc"}));
}

TEST(FormatUsingTest, Errors) {
  using I = std::int16_t;
  EXPECT_EQ("Illegal function call", ErrorOf([] { FormatUsing("no field", {I{1}}); }));
  EXPECT_EQ("Illegal function call", ErrorOf([] { FormatUsing("", {I{1}}); }));
  EXPECT_EQ("Illegal function call", ErrorOf([] { FormatUsing("\\ ", {"a"}); }));
  // The width limit is checked while fields are looked for, so 25 columns fail even though the
  // value 1 would fit.
  EXPECT_EQ("Illegal function call", ErrorOf([] { FormatUsing(std::string(25, '#'), {I{1}}); }));
  EXPECT_EQ("no error", ErrorOf([] { FormatUsing(std::string(24, '#'), {I{1}}); }));
  // Kinds are not converted to suit the field: a text of digits is still a text.
  EXPECT_EQ("Type mismatch", ErrorOf([] { FormatUsing("###", {"12"}); }));
  EXPECT_EQ("Type mismatch", ErrorOf([] { FormatUsing("\\ \\", {1.5}); }));
  EXPECT_EQ("Type mismatch", ErrorOf([] { FormatUsing(kLayerListFormat, {I{1}, I{2}}); }));
}

// --- Text to number ----------------------------------------------------------------------

struct ParseCase {
  // An owning string, because some cases are joined at run time from thousands of digits.
  std::string text;
  double value;
};

void ExpectParsed(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    // Equality is exact, so the reading must be the nearest double and not merely close. It cannot
    // tell -0.0 from 0.0, which is why the sign of zero is checked separately with signbit.
    EXPECT_EQ(c.value, ParseNumber(c.text)) << '"' << c.text << '"';
  }
}

// Text without digits reads as 0 and raises nothing. D and E mark an exponent alike, in either
// case, and the point needs digits on one side only.
TEST(ParseNumberTest, Decimal) {
  ExpectParsed({
      {"", 0},
      {"abc", 0},
      {".", 0},
      {"-", 0},
      {" -1.5E3", -1500},
      {"1.5D-2", 0.015},
      {"1.5d-2", 0.015},
      {"2e2", 200},
      {"+7", 7},
      {".5", 0.5},
      {"-.25", -0.25},
      {"5.", 5},
      {"1523456.7891", 1523456.7891},
      {"\t\n 42", 42},
      {"0.1", 0.1},
      {"1.7976931348623157D308", std::numeric_limits<double>::max()},
      {"4.9D-324", std::numeric_limits<double>::denorm_min()},
  });
}

// Blanks, tabs and line ends are passed over between any two characters, even around the exponent
// letter: "1.5 D -2" reads as 1.5D-2.
TEST(ParseNumberTest, BlanksInsideAreIgnored) {
  ExpectParsed({
      {"1 2", 12},
      {"- 5", -5},
      {"1 . 5", 1.5},
      {"1\r2", 12},
      {"1\t2\n3", 123},
      {"1.5 D -2", 0.015},
      {"1E 2", 100},
  });
}

// An exponent without digits is dropped and the number before it stands, so "1E+" is 1. A second
// sign or point ends the reading without an error.
TEST(ParseNumberTest, StopsAtTheFirstCharacterThatDoesNotFit) {
  ExpectParsed({
      {"12.5 abc", 12.5},
      {"-33/ab", -33},
      {"1.2.3", 1.2},
      {"1E5.5", 100000},
      {"1E", 1},
      {"1E+", 1},
      {"1E--5", 1},
      {"E5", 0},
      {"++1", 0},
      {"1,5", 1},
      {"\r5", 5},
  });
}

// Up to 16 bits the pattern is read as a signed 16-bit number, so &HFFFF is -1, while a closing &
// makes it 32 bits wide and gives 65535. Longer patterns are signed 32-bit ones. Leading zeros do
// not count towards the width, and & without a letter means octal.
TEST(ParseNumberTest, RadixPrefixes) {
  ExpectParsed({
      {"&HF", 15},
      {"&hff", 255},
      {"&HA", 10},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&HFFFF&", 65535},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&HFFFFFFFF&", -1},
      {"&H80000000", -2147483648.0},
      {"&H00000000000FF", 255},
      {"&O17", 15},
      {"&o777", 511},
      {"&17", 15},
      {"&177777", -1},
      {"&O37777777777", -1},
      {"&8", 0},
      {"&H", 0},
      {"&", 0},
      {"&H1G", 1},
      {"&H 1", 0},  // nothing is skipped inside a radix number
      {"  &H10", 16},
  });
}

TEST(ParseNumberTest, Overflow) {
  // The size depends on digits and exponent together: 123456789E301 is about 1.2E309, although 301
  // alone is within range. The long exponent does not fit 32 bits, so it must not wrap round to a
  // small one.
  for (const char* text :
       {"1E99999", "-1E99999", "1.8D308", "-1.8D308", "&H100000000", "&O40000000000",
        "&HFFFFFFFFFFFFFFFFFFFF", "1E999999999999999999", "123456789E301"}) {
    EXPECT_EQ("Overflow", ErrorOf([&] { ParseNumber(text); })) << text;
    // ScanNumber reports the overflow in a flag for callers that need the position, where
    // ParseNumber raises the error.
    EXPECT_TRUE(ScanNumber(text).overflow) << text;
  }
}

TEST(ParseNumberTest, BeyondTheSmallestIsZero) {
  // 2D-324 is less than half the smallest double, about 4.9D-324, so it rounds to zero. With only
  // zero digits a huge exponent is no overflow.
  ExpectParsed({
      {"1E-99999", 0},
      {"-1E-99999", 0},
      {"1E-999999999999999999", 0},
      {"2D-324", 0},
      {"0E99999", 0},
      {"0." + std::string(400, '0') + "1", 0},
  });
  // Zero never comes back negative, whether the text says so or the value vanished; the equality
  // above would not notice.
  EXPECT_FALSE(std::signbit(ParseNumber("-1E-400")));
  EXPECT_FALSE(std::signbit(ParseNumber("-0")));
}

TEST(ParseNumberTest, LongDigitStrings) {
  const std::string zeros(5000, '0');
  // 1 + 2^-53 lies exactly halfway between 1 and the next double; a digit far out decides.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  // Digits and exponent may cancel out: 5000 zeros and E-5000 leave 1. The exact half goes to the
  // even neighbour 1, but a 1 after 5000 more zeros lifts it to the next double, so digits cannot
  // be ignored beyond some length.
  ExpectParsed({
      {"1" + zeros + "E-5000", 1},
      {"0." + zeros + "15E5001", 1.5},
      {zeros + "42", 42},
      {half, 1},
      {half + zeros + "1", std::nextafter(1.0, 2.0)},
  });
}

TEST(ParseNumberTest, ScanEndsJustPastTheNumber) {
  struct Case {
    const char* text;
    std::size_t end;
  };
  // The end counts from the start of the text, leading blanks included and trailing ones not: "
  // -7  " ends at 4. An exponent letter or radix prefix without digits is still consumed, but "E5"
  // consumes nothing.
  for (const Case& c : std::vector<Case>{{"12.5 abc", 4},
                                         {"  -7  ", 4},
                                         {"1 2 ", 3},
                                         {"1E", 2},
                                         {"1E5,2", 3},
                                         {"&HFF&x", 5},
                                         {"&H", 2},
                                         {"&HZ", 2},
                                         {"E5", 0},
                                         {"abc", 0},
                                         {"   ", 3},
                                         {"", 0},
                                         {".", 1}}) {
    EXPECT_EQ(c.end, ScanNumber(c.text).end) << '"' << c.text << '"';
  }
}

// Plain decimals take a shorter road; it must end where the full rule ends, at the same value.
TEST(ParseNumberTest, PlainDecimalsAgreeWithTheFullReading) {
  struct Case {
    const char* text;
    double value;
    std::size_t end;
  };
  // Whole numbers up to 2^53 and powers of ten up to 10^22 are exact as doubles. The cases lie on
  // both sides of these limits, where a shortcut must give way to the full reading.
  for (const Case& c : std::vector<Case>{
           {"1523456.7891", 1523456.7891, 12},
           {"-0.5", -0.5, 4},
           {"+12,3", 12, 3},
           {"9007199254740992", 9007199254740992.0, 16},
           {"9007199254740993", 9007199254740992.0, 16},  // beyond 2^53: the nearest even
           {"0.1000000000000000055511151231257827", 0.1, 36},
           {"1234567890123456789", 1234567890123456789.0, 19},
           {"12345678901234567890", 12345678901234567890.0, 20},
           {"0.0000000000000000000001", 1e-22, 24},
           {"0.00000000000000000000001", 1e-23, 25},
           {"12.5.3", 12.5, 4},
           {"-33/letters", -33, 3},
           {"7\r", 7, 1},
       }) {
    const ScannedNumber scanned = ScanNumber(c.text);
    EXPECT_EQ(c.value, scanned.value) << c.text;
    EXPECT_EQ(c.end, scanned.end) << c.text;
  }
  EXPECT_FALSE(std::signbit(ParseNumber("-0.000")));
}

// --- Kind conversions --------------------------------------------------------------------

TEST(NumberConversionTest, ToInt16RoundsHalvesToEven) {
  // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The next double above 2.5
  // is no longer a tie and gives 3.
  EXPECT_EQ(2, ToInt16(2.5));
  EXPECT_EQ(4, ToInt16(3.5));
  EXPECT_EQ(-2, ToInt16(-2.5));
  EXPECT_EQ(0, ToInt16(-0.5));
  EXPECT_EQ(0, ToInt16(0.5));
  EXPECT_EQ(2, ToInt16(1.5));
  EXPECT_EQ(3, ToInt16(2.5000000000000004));
  EXPECT_EQ(32767, ToInt16(32767.4));
  // The range applies to the rounded result: -32768.5 goes to the even -32768 and fits, while
  // 32767.5 goes to 32768 and does not.
  EXPECT_EQ(-32768, ToInt16(-32768.5));
  for (const double value :
       {32767.5, -32768.6, 1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
    // NaN compares false with both limits, so a check that looks only for values outside them
    // would miss it.
    EXPECT_EQ("Overflow", ErrorOf([&] { ToInt16(value); })) << value;
  }
}

TEST(NumberConversionTest, ToInt32RoundsHalvesToEven) {
  EXPECT_EQ(2147483647, ToInt32(2147483647.4));
  EXPECT_EQ(-2147483647 - 1, ToInt32(-2147483648.5));
  EXPECT_EQ(100000, ToInt32(100000.5));
  EXPECT_EQ(-6, ToInt32(-6.5));
  EXPECT_EQ(-8, ToInt32(-7.5));
  for (const double value : {2147483647.5, -2147483649.0, std::nan("")}) {
    EXPECT_EQ("Overflow", ErrorOf([&] { ToInt32(value); })) << value;
  }
}

TEST(NumberConversionTest, ToSingleIsTheNearestFloat) {
  const float largest = std::numeric_limits<float>::max();
  EXPECT_EQ(0.1f, ToSingle(0.1));
  EXPECT_EQ(-1234567.5f, ToSingle(-1234567.5));
  EXPECT_EQ(largest, ToSingle(largest));
  // 0x1.ffffffp127 is the midpoint between the largest float and 2^128. Just below it the nearest
  // float is still the largest; the midpoint itself already counts as overflow. Values too small
  // for a float become zero without an error.
  EXPECT_EQ(largest, ToSingle(std::nextafter(0x1.ffffffp127, 0.0)));
  EXPECT_EQ(0.0f, ToSingle(1e-50));
  for (const double value : {0x1.ffffffp127, -0x1.ffffffp127, 1e39, std::nan("")}) {
    EXPECT_EQ("Overflow", ErrorOf([&] { ToSingle(value); })) << value;
  }
}

TEST(HexTextTest, ThirtyTwoBitPattern) {
  EXPECT_EQ("0", HexText(0));
  EXPECT_EQ("A", HexText(10));
  EXPECT_EQ("FF", HexText(255));
  EXPECT_EQ("FFFF", HexText(65535));
  // Negative numbers show all 32 bits; a caller wanting the 16-bit pattern has to mask first, as
  // here.
  EXPECT_EQ("FFFF", HexText(-1 & 65535));
  EXPECT_EQ("FFFFFFFF", HexText(-1));
  EXPECT_EQ("80000000", HexText(-2147483647 - 1));
  EXPECT_EQ("7FFFFFFF", HexText(2147483647));
}

// --- Text operations ---------------------------------------------------------------------

TEST(TextOperationsTest, TrimOnlyBlanks) {
  // A tab is not a blank and ends the trimming, even with more blanks behind it.
  EXPECT_EQ("\tab ", TrimLeft("  \tab "));
  EXPECT_EQ("", TrimLeft("   "));
  EXPECT_EQ("  ab \t", TrimRight("  ab \t  "));
  EXPECT_EQ("", TrimRight(""));
}

TEST(TextOperationsTest, UpperCaseChangesOnlyAsciiLetters) {
  // The characters around the letters are the direct neighbours of a to z and A to Z in ASCII, so
  // a range that is one too wide shows up.
  EXPECT_EQ("ABZ{`@[AZ09\xe4\xff", UpperCase("abz{`@[AZ09\xe4\xff"));
}

TEST(TextOperationsTest, MidLeftRight) {
  // Positions start at 1. A start past the end gives an empty text and a length past the end is
  // cut, but start 0 or a negative length is an error.
  EXPECT_EQ("bc", MidText("abc", 2));
  EXPECT_EQ("", MidText("abc", 4));
  EXPECT_EQ("bc", MidText("abc", 2, 5));
  EXPECT_EQ("c", MidText("abc", 3, 1));
  EXPECT_EQ("", MidText("abc", 2, 0));
  EXPECT_EQ("", MidText("abc", 5, 2));
  EXPECT_EQ("Illegal function call", ErrorOf([] { MidText("abc", 1, -1); }));
  EXPECT_EQ("Illegal function call", ErrorOf([] { MidText("abc", 0); }));
  EXPECT_EQ("Illegal function call", ErrorOf([] { MidText("abc", 0, 1); }));

  EXPECT_EQ("", LeftText("abc", 0));
  EXPECT_EQ("ab", LeftText("abc", 2));
  EXPECT_EQ("abc", LeftText("abc", 9));
  EXPECT_EQ("", RightText("abc", 0));
  EXPECT_EQ("bc", RightText("abc", 2));
  EXPECT_EQ("abc", RightText("abc", 9));
  EXPECT_EQ("Illegal function call", ErrorOf([] { LeftText("abc", -1); }));
  EXPECT_EQ("Illegal function call", ErrorOf([] { RightText("abc", -1); }));
}

TEST(TextOperationsTest, FindText) {
  EXPECT_EQ(0, FindText(1, "", ""));
  // An empty text is found at the start position itself as long as that lies within the text; 0
  // means not found.
  EXPECT_EQ(1, FindText(1, "abc", ""));
  EXPECT_EQ(3, FindText(3, "abc", ""));
  EXPECT_EQ(0, FindText(4, "abc", ""));
  EXPECT_EQ(3, FindText(1, "abcabc", "c"));
  // The result counts from the beginning of the text, not from the start position.
  EXPECT_EQ(6, FindText(4, "abcabc", "c"));
  EXPECT_EQ(0, FindText(1, "abc", "C"));
  EXPECT_EQ(0, FindText(2, "abc", "ab"));
  EXPECT_EQ(0, FindText(1, "ab", "abc"));
  EXPECT_EQ(0, FindText(9, "abc", "a"));
  // The lengths are given explicitly because a zero byte would otherwise end both strings early.
  EXPECT_EQ(2, FindText(1, std::string("a\0b", 3), std::string("\0", 1)));
  EXPECT_EQ("Illegal function call", ErrorOf([] { FindText(0, "abc", "b"); }));
}

TEST(TextOperationsTest, CompareTextUnsignedBytes) {
  EXPECT_LT(CompareText("a", "b"), 0);
  EXPECT_GT(CompareText("b", "a"), 0);
  EXPECT_LT(CompareText("ab", "abc"), 0);
  EXPECT_GT(CompareText("abc", "ab"), 0);
  EXPECT_EQ(0, CompareText("abc", "abc"));
  EXPECT_EQ(0, CompareText("", ""));
  EXPECT_LT(CompareText("", "a"), 0);
  // Where char is signed, \x80 is negative and would sort before "a"; bytes have to be compared as
  // 0 to 255.
  EXPECT_GT(CompareText("\x80", "a"), 0);
  EXPECT_GT(CompareText("\xff", "\x7f"), 0);
  EXPECT_LT(CompareText("A", "a"), 0);
  EXPECT_GT(CompareText("a ", "a"), 0);
}

TEST(TextOperationsTest, CodesAndRepeats) {
  EXPECT_EQ("A", CharText(65));
  EXPECT_EQ(std::string(1, '\0'), CharText(0));
  EXPECT_EQ("\xff", CharText(255));
  EXPECT_EQ("Illegal function call", ErrorOf([] { CharText(256); }));
  EXPECT_EQ("Illegal function call", ErrorOf([] { CharText(-1); }));

  EXPECT_EQ(65, FirstCode("AB"));
  EXPECT_EQ(255, FirstCode("\xff"));
  EXPECT_EQ("Illegal function call", ErrorOf([] { FirstCode(""); }));

  // Only the first character of the text is repeated. A text may have at most 32767 characters,
  // the same limit JoinText keeps.
  EXPECT_EQ("xxx", RepeatText(3, "xyz"));
  EXPECT_EQ("", RepeatText(0, "x"));
  EXPECT_EQ(std::string(32767, '-'), RepeatText(32767, "-"));
  EXPECT_EQ("Illegal function call", ErrorOf([] { RepeatText(-1, "x"); }));
  EXPECT_EQ("Illegal function call", ErrorOf([] { RepeatText(2, ""); }));
  EXPECT_EQ("Illegal function call", ErrorOf([] { RepeatText(32768, "x"); }));
}

TEST(TextOperationsTest, JoinTextLimit) {
  EXPECT_EQ("abcd", JoinText("ab", "cd"));
  // 32000 and 767 make exactly 32767 characters, the longest text allowed; one more is an error.
  EXPECT_EQ(32767u, JoinText(std::string(32000, 'a'), std::string(767, 'b')).size());
  EXPECT_EQ("Illegal function call",
            ErrorOf([] { JoinText(std::string(32000, 'a'), std::string(768, 'b')); }));
}

// --- Locale ------------------------------------------------------------------------------

// The point stays "." whatever LC_NUMERIC says. (Locales can be compiled into a private
// folder named by LOCPATH: localedef -i de_DE -f UTF-8 $LOCPATH/de_DE.utf8)
TEST(NumberTextLocaleTest, CommaDecimalLocaleChangesNothing) {
  bool installed = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                           "nl_NL.UTF-8", "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
    // setlocale returns null for a locale that is not installed, and the first name that works
    // stays in force for the checks below.
    if (std::setlocale(LC_ALL, name) != nullptr) {
      installed = true;
      break;
    }
  }
  if (!installed) GTEST_SKIP() << "no comma-decimal locale installed";
  // Without a comma as the decimal point the checks below would pass and prove nothing.
  ASSERT_EQ(',', *std::localeconv()->decimal_point);

  EXPECT_EQ(" 1234.56", NumberText(1234.56));
  EXPECT_EQ("-.5", NumberText(-0.5f));
  EXPECT_EQ(" 1.234568E+07", NumberText(12345678.0f));
  EXPECT_EQ(1.5, ParseNumber("1.5"));
  EXPECT_EQ(1, ParseNumber("1,5"));
  EXPECT_EQ("  3", FormatUsing("###", {2.5}));

  // The locale belongs to the whole process, so it is set back for the tests that run afterwards.
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace textio
