// Number texts and kind conversions at their edges: ties, carries, the boundaries of the two
// forms, the extremes of each kind; the fast digits held against the exact expansion.
#include "textio/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "tests/test_support.h"
#include "textio/format_using.h"
#include "textio/parse_number.h"

namespace textio {
namespace {

using tarnel_test::FailureOf;

using Number = std::variant<std::int16_t, std::int32_t, float, double>;

std::string TextOf(const Number& value) {
  return std::visit([](auto v) { return NumberText(v); }, value);
}

struct NumberTextCase {
  Number value;
  const char* text;
};

// Every 64-bit text is also checked in the form written into a caller's buffer.
void ExpectNumberTexts(const std::vector<NumberTextCase>& cases) {
  for (const NumberTextCase& c : cases) {
    EXPECT_EQ(c.text, TextOf(c.value)) << "kind " << c.value.index();
    if (const double* real = std::get_if<double>(&c.value)) {
      char out[kNumberTextRoom];
      EXPECT_EQ(c.text, std::string_view(out, WriteNumberText(*real, out))) << *real;
    }
  }
}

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
  ExpectNumberTexts({
      {9.9999995e-33f, " 1E-32"},  // 9.9999995027e-33
      {1e-23f, " 1E-23"},          // 9.9999999982e-24
      {8388607.5f, " 8388608"},
      {1e-243, " 1D-243"},  // 9.99999999999999995383e-244
      {9999999.0f, " 9999999"},
  });
}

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
  ExpectNumberTexts({
      {std::numeric_limits<double>::infinity(), " INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), " NAN"},
  });
}

template <class T>
concept HasNumberText = requires(T value) {
  NumberText(value);
};

TEST(NumberTextTest, OnlyTheFourKindsAreAccepted) {
  static_assert(HasNumberText<std::int16_t> && HasNumberText<std::int32_t>);
  static_assert(HasNumberText<float> && HasNumberText<double>);
  static_assert(!HasNumberText<long long> && !HasNumberText<unsigned>);
  static_assert(!HasNumberText<char> && !HasNumberText<bool> && !HasNumberText<long double>);
}

TEST(PrintedNumberTextTest, IsTheNumberTextAndOneBlankForEveryPointNumber) {
  for (int number = -32768; number <= 32767; ++number) {
    const auto value = static_cast<std::int16_t>(number);
    ASSERT_EQ(NumberText(value) + " ", PrintedNumberText(value)) << number;
  }
  for (std::int32_t value : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
    EXPECT_EQ(NumberText(value) + " ", PrintedNumberText(value)) << value;
  }
}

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
    EXPECT_EQ(c.printed, printed) << "kind " << c.value.index();
    EXPECT_EQ(TextOf(c.value) + ' ', printed) << "kind " << c.value.index();
  }
}

// The NumberText of a value is read back to that value's 16-digit rounding.
TEST(NumberTextTest, ReadsBackThroughParseNumber) {
  for (const double value : {1523456.7891, -0.001, 1e300, 2.5e-300, 1.0 / 7.0, 65535.0}) {
    const double back = ParseNumber(NumberText(value));
    EXPECT_NEAR(value, back, std::fabs(value) * 1e-15) << NumberText(value);
  }
}

// --- Kind conversions --------------------------------------------------------------------

TEST(NumberConversionTest, ToInt16RoundsHalvesToEven) {
  EXPECT_EQ(2, ToInt16(2.5));
  EXPECT_EQ(4, ToInt16(3.5));
  EXPECT_EQ(-2, ToInt16(-2.5));
  EXPECT_EQ(0, ToInt16(-0.5));
  EXPECT_EQ(0, ToInt16(0.5));
  EXPECT_EQ(2, ToInt16(1.5));
  EXPECT_EQ(3, ToInt16(2.5000000000000004));
  EXPECT_EQ(32767, ToInt16(32767.4));
  EXPECT_EQ(-32768, ToInt16(-32768.5));
  for (const double value :
       {32767.5, -32768.6, 1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ("Overflow", FailureOf([&] { ToInt16(value); })) << value;
  }
}

TEST(NumberConversionTest, ToInt32RoundsHalvesToEven) {
  EXPECT_EQ(2147483647, ToInt32(2147483647.4));
  EXPECT_EQ(-2147483647 - 1, ToInt32(-2147483648.5));
  EXPECT_EQ(100000, ToInt32(100000.5));
  EXPECT_EQ(-6, ToInt32(-6.5));
  EXPECT_EQ(-8, ToInt32(-7.5));
  for (const double value : {2147483647.5, -2147483649.0, std::nan("")}) {
    EXPECT_EQ("Overflow", FailureOf([&] { ToInt32(value); })) << value;
  }
}

TEST(NumberConversionTest, ToSingleIsTheNearestFloat) {
  const float largest = std::numeric_limits<float>::max();
  EXPECT_EQ(0.1f, ToSingle(0.1));
  EXPECT_EQ(-1234567.5f, ToSingle(-1234567.5));
  EXPECT_EQ(largest, ToSingle(largest));
  EXPECT_EQ(largest, ToSingle(std::nextafter(0x1.ffffffp127, 0.0)));
  EXPECT_EQ(0.0f, ToSingle(1e-50));
  for (const double value : {0x1.ffffffp127, -0x1.ffffffp127, 1e39, std::nan("")}) {
    EXPECT_EQ("Overflow", FailureOf([&] { ToSingle(value); })) << value;
  }
}

TEST(HexTextTest, ThirtyTwoBitPattern) {
  EXPECT_EQ("0", HexText(0));
  EXPECT_EQ("A", HexText(10));
  EXPECT_EQ("FF", HexText(255));
  EXPECT_EQ("FFFF", HexText(65535));
  EXPECT_EQ("FFFF", HexText(-1 & 65535));
  EXPECT_EQ("FFFFFFFF", HexText(-1));
  EXPECT_EQ("80000000", HexText(-2147483647 - 1));
  EXPECT_EQ("7FFFFFFF", HexText(2147483647));
}

// --- Digits for writers of their own layout ----------------------------------------------

TEST(NumberDigitsTest, TheDigitsAndExponentOfTheNumberText) {
  using Real = std::variant<float, double>;
  struct Case {
    Real value;
    bool negative;
    const char* digits;
    int exponent;
  };
  const std::vector<Case> cases = {
      {1234.56, false, "123456", -2},
      {-0.5, true, "5", -1},
      {1e15, false, "1", 15},
      {1e16, false, "1", 16},
      {12345678901234567.0, false, "1234567890123457", 1},
      {1e-17, false, "1", -17},
      {1e100, false, "1", 100},
      {-2.5e-300, true, "25", -301},
      {2251799813685248.5, false, "2251799813685249", 0},  // a tie goes up
      {1e23, false, "9999999999999999", 7},
      {0.0, false, "0", 0},
      {-0.0, false, "0", 0},
      {0.1f, false, "1", -1},
      {12345678.0f, false, "1234568", 1},
      {1234567.5f, false, "1234568", 0},
      {9.9999995e-33f, false, "1", -32},  // the carry gives the next decade
      {-0.0001234567f, true, "1234567", -10},
  };
  for (const Case& c : cases) {
    const NumberDigits digits = std::visit([](auto v) { return NumberDigitsOf(v); }, c.value);
    SCOPED_TRACE(std::visit([](auto v) { return NumberText(v); }, c.value));
    EXPECT_EQ(c.negative, digits.negative);
    EXPECT_EQ(c.digits, digits.Digits());
    EXPECT_EQ(c.exponent, digits.exponent);
  }
}

template <class T>
concept HasNumberDigits = requires(T value) {
  NumberDigitsOf(value);
};

TEST(NumberDigitsTest, OnlyTheTwoRealKindsAreAccepted) {
  static_assert(HasNumberDigits<float> && HasNumberDigits<double>);
  static_assert(!HasNumberDigits<std::int16_t> && !HasNumberDigits<std::int32_t>);
  static_assert(!HasNumberDigits<long double> && !HasNumberDigits<unsigned>);
}

TEST(NumberDigitsTest, InfinityAndNotANumberHaveNoDigits) {
  EXPECT_EQ(0, NumberDigitsOf(std::numeric_limits<double>::infinity()).count);
  EXPECT_EQ(0, NumberDigitsOf(-std::numeric_limits<float>::infinity()).count);
  EXPECT_EQ(0, NumberDigitsOf(std::numeric_limits<double>::quiet_NaN()).count);
}

// --- The fast digits against the exact rule ----------------------------------------------

// The digits of a finite, nonzero magnitude by the rule itself, on the whole exact decimal
// expansion (767 significant digits hold every double): rounded to 16 digits, then to the
// budget, trailing zeros dropped; magnitude = digits x 10^exponent.
struct ExactDigits {
  std::string digits;
  int exponent;
};

// Keeps the first keep digits, the first dropped digit 5 or more going up; firstPower, the
// power of ten of the first digit, grows when the carry runs through all of them.
void RoundDigits(std::string& digits, int& firstPower, std::size_t keep) {
  if (digits.size() <= keep) return;
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return;
  std::size_t i = keep;
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i > 0) {
    ++digits[i - 1];
  } else {
    digits = "1";
    ++firstPower;
  }
}

ExactDigits ExactDigitsOf(double value, std::size_t budget) {
  char text[800];
  const char* end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 766)
          .ptr;
  const std::string scientific(text, static_cast<std::size_t>(end - text));  // d.ddd...e+XX
  const std::size_t e = scientific.find('e');
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
  int firstPower = std::stoi(scientific.substr(e + 1));
  RoundDigits(digits, firstPower, 16);
  RoundDigits(digits, firstPower, budget);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, firstPower + 1 - static_cast<int>(digits.size())};
}

// The number text laid out from the exact digits as the rule says, form by form.
std::string ExactNumberText(double value, const ExactDigits& exact, int budget, char letter) {
  const std::string& d = exact.digits;
  const int n = static_cast<int>(d.size());
  const int k = exact.exponent + n;  // digits before the point
  std::string text(1, value < 0 ? '-' : ' ');
  if (std::abs(exact.exponent) <= budget && k <= budget) {
    if (k <= 0) {
      text += "." + std::string(static_cast<std::size_t>(-k), '0') + d;
    } else if (k >= n) {
      text += d + std::string(static_cast<std::size_t>(k - n), '0');
    } else {
      text +=
          d.substr(0, static_cast<std::size_t>(k)) + "." + d.substr(static_cast<std::size_t>(k));
    }
    return text;
  }
  text += d.substr(0, 1);
  if (n > 1) text += "." + d.substr(1);
  std::string power = std::to_string(std::abs(k - 1));
  if (power.size() < 2) power.insert(0, 1, '0');
  return text + letter + (k - 1 < 0 ? '-' : '+') + power;
}

// Every text and its digits, on random bit patterns: for 64-bit reals half of them anywhere in
// the range (mostly left to the exact path) and half with the binary exponents of 10^-12 to
// 2^53 and a little beyond, where the fast path takes them; for 32-bit reals every pattern.
TEST(NumberTextTest, AgreesWithTheExactRuleOnRandomBitPatterns) {
  constexpr int kValuesOfEachKind = 500000;
  std::mt19937_64 random(20261224);
  auto expectExact = [](auto value, int budget, char letter) {
    if (!std::isfinite(value) || value == 0) return;
    const ExactDigits exact = ExactDigitsOf(value, static_cast<std::size_t>(budget));
    const NumberDigits digits = NumberDigitsOf(value);
    ASSERT_EQ(ExactNumberText(value, exact, budget, letter), NumberText(value))
        << std::hexfloat << value;
    ASSERT_EQ(exact.digits, digits.Digits()) << std::hexfloat << value;
    ASSERT_EQ(exact.exponent, digits.exponent) << std::hexfloat << value;
  };
  for (int i = 0; i < kValuesOfEachKind; ++i) {
    std::uint64_t bits = random();
    if (i % 2 == 1) {
      constexpr std::uint64_t kExponentBits = std::uint64_t{0x7FF} << 52;
      bits = (bits & ~kExponentBits) | (980 + random() % 100) << 52;
    }
    ASSERT_NO_FATAL_FAILURE(expectExact(std::bit_cast<double>(bits), 16, 'D'));
    ASSERT_NO_FATAL_FAILURE(
        expectExact(std::bit_cast<float>(static_cast<std::uint32_t>(random())), 7, 'E'));
  }
}

// --- Locale ------------------------------------------------------------------------------

// The point stays "." whatever LC_NUMERIC says. (Locales can be compiled into a private
// folder named by LOCPATH: localedef -i de_DE -f UTF-8 $LOCPATH/de_DE.utf8)
TEST(NumberTextLocaleTest, CommaDecimalLocaleChangesNothing) {
  bool installed = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                           "nl_NL.UTF-8", "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      installed = true;
      break;
    }
  }
  if (!installed) GTEST_SKIP() << "no comma-decimal locale installed";
  ASSERT_EQ(',', *std::localeconv()->decimal_point);

  EXPECT_EQ(" 1234.56", NumberText(1234.56));
  EXPECT_EQ("-.5", NumberText(-0.5f));
  EXPECT_EQ(" 1.234568E+07", NumberText(12345678.0f));
  EXPECT_EQ(1.5, ParseNumber("1.5"));
  EXPECT_EQ(1, ParseNumber("1,5"));
  EXPECT_EQ("  3", FormatUsing("###", {2.5}));

  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace textio
