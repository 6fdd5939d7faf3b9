#include "sheetcvt/dxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/geometry.h"

namespace sheetcvt {
namespace {

TEST(FormatReal, PlainValuesGainTheirLeadingZero) {
  EXPECT_EQ("0", FormatReal(0));
  EXPECT_EQ("0", FormatReal(-0.0));
  EXPECT_EQ("0.25", FormatReal(0.25));
  EXPECT_EQ("-0.5", FormatReal(-0.5));
  EXPECT_EQ("-0.125", FormatReal(-0.125));
  EXPECT_EQ("12.5", FormatReal(12.5));
  EXPECT_EQ("-3100", FormatReal(-3100));
  EXPECT_EQ("0.000001", FormatReal(1e-6));
  EXPECT_EQ("0.000003000001", FormatReal(3.000001e-6));
  EXPECT_EQ("5000.123456789012", FormatReal(5000.123456789012));
  EXPECT_EQ("9999999999999998", FormatReal(9999999999999998.0));
}

// Values below 0.1 with many digits have an exponent in their number text.
TEST(FormatReal, SmallValuesWithAnExponentAreCutToFourteenCharacters) {
  EXPECT_EQ("0.012345678901", FormatReal(0.0123456789012345678));
  EXPECT_EQ("-0.01234567890", FormatReal(-0.0123456789012345678));
  EXPECT_EQ("0.000002777000", FormatReal(2.7770000001234567e-6));
  EXPECT_EQ("0.0", FormatReal(2.776912345678901e-6));
  EXPECT_EQ("0.0", FormatReal(2.449293598294706e-15));
  EXPECT_EQ("0.0000000000000024", FormatReal(2.4e-15));  // short: no exponent, not cut
  EXPECT_EQ("0.0", FormatReal(-1.2345678901234567e-9));
  EXPECT_EQ("0.0", FormatReal(1.5e-100));  // a three-digit exponent
  EXPECT_EQ("0.0", FormatReal(-4.9406564584124654e-324));
  for (double x : {0.0123456789012345678, -0.0987654321098765e-1, 4.4e-17, -7.77777777777777e-3}) {
    EXPECT_LE(FormatReal(x).size(), 14u) << x;
  }
}

// The kept digits are those of the mantissa's value divided by 10, whose last digit can differ
// from the value's own: through a run of nines that reaches the kept ones.
TEST(FormatReal, SmallValuesTakeTheDigitsOfTheirMantissaOverTen) {
  EXPECT_EQ("0.0920947275", FormatReal(9.209472749999999e-2));
  EXPECT_EQ("0.094333946", FormatReal(9.433394599999999e-2));
  EXPECT_EQ("-0.08190993992", FormatReal(-8.190993992e-2));
}

TEST(FormatReal, LargeValuesAreWrittenInPlainDecimal) {
  EXPECT_EQ("10000000000000000", FormatReal(1e16));
  EXPECT_EQ("150000000000000000", FormatReal(1.5e17));
  EXPECT_EQ("-250000000000000000000", FormatReal(-2.5e20));
  EXPECT_EQ("1234567890123457000", FormatReal(1234567890123456789.0));
  EXPECT_EQ("1" + std::string(300, '0'), FormatReal(1e300));  // a three-digit exponent
  EXPECT_EQ("-125" + std::string(98, '0'), FormatReal(-1.25e100));
}

TEST(FormatReal, ValueBeyondTheRealRangeIsOverflow) {
  for (double x :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ("Overflow", testing::FailureOf([&] { FormatReal(x); })) << x;
  }
}

// A point's two groups go out together, yet a value that stops the run leaves exactly the groups
// before it: none for the easting, the easting's for the northing.
TEST(WritePointGroups, AFailureLeavesTheGroupsBeforeIt) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    SurveyPoint point;
    std::vector<std::string> left;
  } cases[] = {
      {{.north = 2, .east = inf}, {"  0", "VERTEX"}},
      {{.north = inf, .east = 1.5}, {"  0", "VERTEX", " 10", "1.5"}},
      {{.north = -inf, .east = inf}, {"  0", "VERTEX"}},
      {{.north = 2, .east = 1.5}, {"  0", "VERTEX", " 10", "1.5", " 20", "2"}},
  };
  for (const auto& c : cases) {
    testing::ConverterHarness harness;
    const std::string message = harness.RunFailure(
        [&](RunState& state, TrimmedLines&) {
          WriteGroup(state, "  0", "VERTEX");
          WritePointGroups(state, " 10", " 20", c.point);
        },
        {});
    EXPECT_EQ(c.left.size() == 6 ? "" : "Overflow", message) << c.point.east;
    EXPECT_EQ(c.left, harness.Output()) << c.point.east << " " << c.point.north;
  }
}

TEST(Angles, AzimuthToDxfAngleTurnsBearingsIntoDegreesFromEast) {
  EXPECT_DOUBLE_EQ(90, AzimuthToDxfAngle(0));
  EXPECT_DOUBLE_EQ(0, AzimuthToDxfAngle(kHalfPi));
  EXPECT_DOUBLE_EQ(-90, AzimuthToDxfAngle(kPi));
  EXPECT_DOUBLE_EQ(-180, AzimuthToDxfAngle(3 * kHalfPi));  // not brought into a range
}

TEST(Angles, WrapAngleFoldsOnceAndOnlyAbovePi) {
  EXPECT_EQ(4 - kTwoPi, WrapAngle(4));
  EXPECT_EQ(kPi, WrapAngle(kPi));
  EXPECT_EQ(-4, WrapAngle(-4));
  EXPECT_EQ(10 - kTwoPi, WrapAngle(10));
}

}  // namespace
}  // namespace sheetcvt
