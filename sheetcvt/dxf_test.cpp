#include "sheetcvt/dxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/geometry.h"
#include "sheetcvt/run_state.h"
#include "tests/test_support.h"
#include "textio/error.h"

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
  for (double x : {0.0123456789012345678, -0.0987654321098765e-1, 4.4e-17, -7.77777777777777e-3}) {
    EXPECT_LE(FormatReal(x).size(), 14u) << x;
  }
}

TEST(FormatReal, LargeValuesAreWrittenInPlainDecimal) {
  EXPECT_EQ("10000000000000000", FormatReal(1e16));
  EXPECT_EQ("150000000000000000", FormatReal(1.5e17));
  EXPECT_EQ("-250000000000000000000", FormatReal(-2.5e20));
  EXPECT_EQ("1234567890123457000", FormatReal(1234567890123456789.0));
}

TEST(FormatReal, ValueBeyondTheRealRangeIsOverflow) {
  for (double x :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ("Overflow", testing::FailureOf([&] { FormatReal(x); })) << x;
  }
}

TEST(BitString, DigitsOfTheLowBitsMostSignificantFirst) {
  EXPECT_EQ("00000000", BitString(0, "4"));
  EXPECT_EQ("00000101", BitString(5, "4"));
  EXPECT_EQ("00111111", BitString(63, "4"));
  EXPECT_EQ("01000000", BitString(64, "4"));
  EXPECT_EQ("11111111", BitString(-1, "4"));
  EXPECT_EQ("00000001", BitString(257, "4"));
  EXPECT_EQ("0001001000110100", BitString(0x1234, "8"));
  EXPECT_EQ("1000000000000000", BitString(INT16_MIN, "8"));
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

// The DXF pass on a hand-made entity.sub.
class DxfPassTest : public ::testing::Test {
 protected:
  std::vector<std::string> Pass(const std::vector<std::string>& entitySub) {
    tarnel_test::WriteDosLines("entity.sub", entitySub);
    state_.outputName = "out.dxf";
    DxfPass(state_);
    return tarnel_test::ReadDosLines(dir_.path() / "out.dxf");
  }
  tarnel_test::TempDir dir_;
  tarnel_test::ScriptedConsole console_ = tarnel_test::MakeScriptedConsole("sheetcvt", {});
  RunState state_{*console_};
};

const std::vector<std::string> kEmptySection = {"  0", "SECTION", "  2", "ENTITIES",
                                                "  0", "ENDSEC",  "  0", "EOF"};

TEST_F(DxfPassTest, OnlyEofGivesTheSectionAlone) {
  EXPECT_EQ("", tarnel_test::LineDiff(kEmptySection, Pass({"EOF"})));
  EXPECT_EQ("      Building AutoCAD DXF File  -  Entities Remaining to be Converted",
            console_->Screen().TrimmedRow(8));
  tarnel_test::ExpectDxfReadable(dir_.path() / "out.dxf", {});
}

TEST_F(DxfPassTest, LinesBetweenRecordsThatAreNoMarkersAreSkipped) {
  EXPECT_EQ("", tarnel_test::LineDiff(kEmptySection,
                                      Pass({"EOR", "EOR", "PT:", "ln:", "", "  0", "EOF"})));
}

TEST_F(DxfPassTest, EndOfFileWithoutEofEndsThePass) {
  EXPECT_EQ("", tarnel_test::LineDiff(kEmptySection, Pass({"EOR", "junk"})));
  EXPECT_EQ("", tarnel_test::LineDiff(kEmptySection, Pass({})));
}

TEST_F(DxfPassTest, RecordsGoToTheConverterOfTheirMarker) {
  state_.counters[static_cast<int>(Kind::kLine)] = 1;
  const auto dxf = Pass({"LN:", "L: K", "C: 0", "T: A", "S: 0", "S: 0", "S: 0", "N: 1", "E: 2",
                         "N: 3", "E: 4", "EOR", "EOF"});
  const std::vector<std::string> expected = {"  0", "SECTION", "  2", "ENTITIES",   "  0", "LINE",
                                             "  8", "",        "  6", "CONTINUOUS", " 10", "2",
                                             " 20", "1",       " 11", "4",          " 21", "3",
                                             "  0", "ENDSEC",  "  0", "EOF"};
  EXPECT_EQ("", tarnel_test::LineDiff(expected, dxf));
  EXPECT_EQ(0, state_.counters[static_cast<int>(Kind::kLine)]);
}

TEST_F(DxfPassTest, OutputThatCannotBeCreatedFailsAfterEntitySubIsRead) {
  tarnel_test::WriteDosLines("entity.sub", {"EOF"});
  state_.outputName = "";
  EXPECT_EQ("Bad file name or number", testing::FailureOf([&] { DxfPass(state_); }));
}

}  // namespace
}  // namespace sheetcvt
