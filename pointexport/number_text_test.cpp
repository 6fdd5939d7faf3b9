/*
 * Checks WriteNumberText in two ways: a table pins exact texts at chosen values and limits, and a
 * random sweep compares it with std::to_chars as the reference. Both tests reach the writer
 * through one helper, which turns its unterminated output into a string.
 */
#include "pointexport/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace pointexport {
namespace {

std::string Text(double value) {
  char text[kNumberTextRoom];
  return std::string(text, WriteNumberText(value, text));
}

std::string ToCharsFixed(double value) {
  // Room for any double: the largest takes 309 digits in fixed notation.
  char text[400];
  return std::string(text,
                     std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

TEST(PlainDecimalTest, ShortestPlainDecimal) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {0.1, "0.1"},
      {512.25, "512.25"},
      {100000, "100000"},  // never 1e+05
      {1e-5, "0.00001"},
      {5014.103, "5014.103"},
      {10181.423, "10181.423"},
      {1234567.891, "1234567.891"},
      {9007199254740992.0, "9007199254740992"},  // 2^53
      {1e15, "1e+15"},
      {1e300, "1e+300"},
      {5e-324, "5e-324"},
      {0.30000000000000004, "0.30000000000000004"},
      {-7.5, "-7.5"},
      {-0.000001, "-0.000001"},
      {2147483647.5, "2147483647.5"},  // beyond the exact path
      {2147483648.25, "2147483648.25"},
      {999999999999999.9, "999999999999999.9"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& test : cases) EXPECT_EQ(test.text, Text(test.value)) << test.text;
}

// Every text reads back as its value and is std::to_chars's shortest fixed text: survey-like
// values of up to nine decimals, and arbitrary doubles, across the magnitudes written in fixed
// notation.
TEST(PlainDecimalTest, EqualsToCharsFixedAcrossMagnitudes) {
  // A fixed seed, so that a failing value comes up again on the next run.
  std::mt19937_64 random(5);
  std::uniform_int_distribution<long long> digits(-99999999999LL, 99999999999LL);
  std::uniform_int_distribution<int> decimals(0, 9);
  std::uniform_real_distribution<double> exponent(-6, 15);
  for (int i = 0; i < 200000; ++i) {
    // For example 5014103 with 3 decimals gives 5014.103; 7 to 9 decimals, or magnitudes from
    // 2^31, can pass the integer path by.
    const double survey = static_cast<double>(digits(random)) / std::pow(10.0, decimals(random));
    const double any = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    // The neighbour one step nearer zero usually needs far more digits than survey, which sends it
    // to the std::to_chars fallback.
    for (const double value : {survey, any, std::nextafter(survey, 0.0)}) {
      // Outside these limits the writer may use an exponent, which the fixed reference never does;
      // zero stays in.
      if (std::fabs(value) >= 1e15 || (value != 0 && std::fabs(value) < 1e-6)) continue;
      const std::string text = Text(value);
      ASSERT_EQ(ToCharsFixed(value), text);
      ASSERT_EQ(value, std::stod(text)) << text;
    }
  }
}

}  // namespace
}  // namespace pointexport
