/*
 * Runs the DXF pass over short hand-written entity.sub texts and compares the whole DXF output
 * line by line. The fixture's harness takes the input lines and hands back the output, while the
 * tests set and check the run state through a reference into that same harness.
 */
#include "sheetcvt/dxf_pass.h"

#include <gtest/gtest.h>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/run_state.h"
#include "tests/test_support.h"

namespace sheetcvt {
namespace {

// The DXF pass on a hand-made entity.sub.
class DxfPassTest : public ::testing::Test {
 protected:
  std::vector<std::string> Pass(const std::vector<std::string>& entitySub) {
    return harness_.Pass(entitySub);
  }
  testing::ConverterHarness harness_;
  // Bound to the harness's own state, so harness_ has to be declared first: members are
  // initialised in declaration order.
  RunState& state_ = harness_.state();
};

const std::vector<std::string> kEmptySection = {"  0", "SECTION", "  2", "ENTITIES",
                                                "  0", "ENDSEC",  "  0", "EOF"};

TEST_F(DxfPassTest, OnlyEofGivesTheSectionAlone) {
  EXPECT_EQ("", tarnel_test::LineDiff(kEmptySection, Pass({"EOF"})));
  EXPECT_EQ("      Building AutoCAD DXF File  -  Entities Remaining to be Converted",
            state_.console.Screen().TrimmedRow(8));
  tarnel_test::ExpectDxfReadable("out.dxf", {});
}

TEST_F(DxfPassTest, LinesBetweenRecordsThatAreNoMarkersAreSkipped) {
  EXPECT_EQ("", tarnel_test::LineDiff(kEmptySection,
                                      Pass({"EOR", "EOR", "PT:", "ln:", "", "  0", "EOF"})));
}

TEST_F(DxfPassTest, EndOfFileWithoutEofEndsThePass) {
  // "junk" is the last line, so the loop ends on the channel's end; with no lines at all its body
  // is not entered.
  EXPECT_EQ("", tarnel_test::LineDiff(kEmptySection, Pass({"EOR", "junk"})));
  EXPECT_EQ("", tarnel_test::LineDiff(kEmptySection, Pass({})));
}

TEST_F(DxfPassTest, RecordsGoToTheConverterOfTheirMarker) {
  state_.counters[static_cast<int>(Kind::kLine)] = 1;
  // The record gives northing before easting, the DXF easting first: N 1, E 2 becomes " 10" 2 and
  // " 20" 1.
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
  // The pass opens entity.sub before its output, so the file must exist for the failure to come
  // from the output name.
  tarnel_test::WriteDosLines("entity.sub", {"EOF"});
  state_.outputName = "";
  EXPECT_EQ("Bad file name or number", testing::FailureOf([&] { DxfPass(state_); }));
}

}  // namespace
}  // namespace sheetcvt
