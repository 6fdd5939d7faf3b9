/*
 * Runs ConvertFitCurve on made-up records and checks the DXF groups that come out. Convert and
 * Failure hand a single payload to the converter, while harness_.Pass runs a whole entity.sub,
 * markers included, and so also covers how the converter leaves the input for the pass.
 * FitCurvePayload builds the fixed lines, and GroupValues picks the values of one group code out
 * of the result. Since the converter writes as it goes, a failing record can leave a partial
 * entity in the output, which the last test checks.
 */
#include <gtest/gtest.h>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/converters/converters.h"

namespace sheetcvt {
namespace {

using Lines = std::vector<std::string>;
using testing::GroupValues;

// The eight fixed lines of a fit curve, then the point lines as given.
Lines FitCurvePayload(const Lines& points, std::string colour = "6", std::string letter = "F") {
  // The order is the converter's reading order: layer key, colour, linetype letter, then five
  // numbers that it skips.
  Lines payload = {
      "LAYER: 30", "COLOR: " + colour, "LTYPE: " + letter, "A: 1", "B: 2", "C: 3", "D: 4", "E: 5"};
  // No "EOR" is added here: the caller gives the one that ends the point list, so a test can also
  // leave it out.
  payload.insert(payload.end(), points.begin(), points.end());
  return payload;
}

class FitCurveConverter : public testing::ConverterTest<ConvertFitCurve> {
 protected:
  // Key, colour and letter match the defaults of FitCurvePayload, so a default record writes
  // neither a "  6" nor a " 62" group.
  FitCurveConverter() : ConverterTest({"30", "CONTOURS", 6, "F"}) {}
};

TEST_F(FitCurveConverter, NoPointsGiveTheHeaderAndTheSequenceEnd) {
  const Lines dxf = Convert(FitCurvePayload({"EOR"}));
  EXPECT_EQ(Lines({"  0", "POLYLINE", "  8", "CONTOURS", " 66", "  1", "  0", "SEQEND", "  8",
                   "CONTOURS"}),
            dxf);
  // The reader reports a count of 0 for the vertices of an empty polyline.
  harness_.ExpectReadable(dxf, {{"POLYLINE", 1}, {"VERTEX", 0}, {"SEQEND", 1}});
}

// Linetype and colour differ from the layer's: every part repeats both groups after the layer.
TEST_F(FitCurveConverter, EveryPartRepeatsTheLayerLinetypeAndColour) {
  // Letter "D" comes out as DASHED and colour 3 as " 1 ". Each point is read northing first but
  // written easting first: N 10, E 20 becomes " 10" with 20, then " 20" with 10.
  const Lines dxf = Convert(FitCurvePayload({"N: 10", "E: 20", "N: 30", "E: 40", "EOR"}, "3", "D"));
  const Lines groups = {"  8", "CONTOURS", "  6", "DASHED", " 62", " 1 "};
  Lines expected = {"  0", "POLYLINE"};
  expected.insert(expected.end(), groups.begin(), groups.end());
  for (const char* line : {" 66", "  1", "  0", "VERTEX"}) expected.push_back(line);
  expected.insert(expected.end(), groups.begin(), groups.end());
  for (const char* line : {" 10", "20", " 20", "10", "  0", "VERTEX"}) expected.push_back(line);
  expected.insert(expected.end(), groups.begin(), groups.end());
  for (const char* line : {" 10", "40", " 20", "30", "  0", "SEQEND"}) expected.push_back(line);
  expected.insert(expected.end(), groups.begin(), groups.end());
  EXPECT_EQ("", tarnel_test::LineDiff(expected, dxf));
  EXPECT_EQ(Lines{}, GroupValues(dxf, " 70"));  // open, and no curve-fit flag
  harness_.ExpectReadable(dxf, {{"POLYLINE", 1}, {"VERTEX", 2}, {"SEQEND", 1}});
}

TEST_F(FitCurveConverter, LinetypesDrawnPieceByPieceElsewhereAreContinuousHere) {
  for (const char* letter : {"H", "I"}) {
    const Lines dxf = Convert(FitCurvePayload({"N: 1", "E: 2", "EOR"}, "6", letter));
    // Three values, one each for the POLYLINE, its single VERTEX and the SEQEND. The colour is the
    // layer's own, hence no " 62" group.
    EXPECT_EQ(Lines(3, "CONTINUOUS"), GroupValues(dxf, "  6")) << letter;
    EXPECT_EQ(Lines{}, GroupValues(dxf, " 62"));
  }
}

TEST_F(FitCurveConverter, EveryPointOfALongCurveIsWritten) {
  Lines points;
  for (int i = 1; i <= 5000; ++i) {
    points.push_back("N: " + std::to_string(i));
    // The easting is the negated northing, so swapped coordinates would show as well as lost
    // points.
    points.push_back("E: " + std::to_string(-i));
  }
  points.push_back("EOR");
  const Lines dxf = Convert(FitCurvePayload(points));
  const Lines east = GroupValues(dxf, " 10");
  const Lines north = GroupValues(dxf, " 20");
  ASSERT_EQ(5000u, east.size());
  EXPECT_EQ("-1", east.front());
  // Index 3000 counts from 0 and is therefore the 3001st point.
  EXPECT_EQ("3001", north[3000]);
  EXPECT_EQ("5000", north.back());
  EXPECT_EQ("-5000", east.back());
}

// The record's "EOR" read as an easting of 0; the further "EOR" of entity.sub ends the list.
TEST_F(FitCurveConverter, OddNumberOfPointLines) {
  // The symbol record after the curve shows that the pass is in step again. Its code 32 sets bit 5
  // alone, which draws just a POINT.
  const Lines dxf = harness_.Pass(
      {"CV:",      "LAYER: 30",  "COLOR: 6", "LTYPE: F", "A: 1", "B: 2", "C: 3", "D: 4",
       "E: 5",     "N: 10",      "E: 20",    "N: 30",    "EOR",  "EOR",  "SY:",  "LAYER: 30",
       "COLOR: 6", "SYMBOL: 32", "SIZE: 0",  "N: 7",     "E: 8", "EOR",  "EOF"});
  // The point's coordinate is a printed number with spaces around it, " 8 ", unlike the vertex
  // coordinates 20 and 0.
  EXPECT_EQ(Lines({"20", "0", " 8 "}), GroupValues(dxf, " 10"));
  EXPECT_EQ(Lines({"10", "30", " 7 "}), GroupValues(dxf, " 20"));
  EXPECT_EQ(Lines({"SECTION", "POLYLINE", "VERTEX", "VERTEX", "SEQEND", "POINT", "ENDSEC", "EOF"}),
            GroupValues(dxf, "  0"));
}

// entity.sub cut off inside a point list: the list ends at the end of the file and the curve
// is closed; a northing without its easting gives no vertex.
TEST_F(FitCurveConverter, ListCutOffByTheEndOfTheFile) {
  const Lines fixed = {"CV:",  "LAYER: 30", "COLOR: 6", "LTYPE: F", "A: 1",
                       "B: 2", "C: 3",      "D: 4",     "E: 5"};
  // In the last case "EOF" is taken for a northing, as only "EOR" ends the list there; no line
  // follows it, so it adds no vertex.
  const struct {
    Lines points;
    Lines eastings;
  } cases[] = {
      {{}, {}},
      {{"N: 1"}, {}},
      {{"N: 1", "E: 2"}, {"2"}},
      {{"N: 1", "E: 2", "N: 3"}, {"2"}},
      {{"N: 1", "E: 2", "N: 3", "E: 4"}, {"2", "4"}},
      {{"N: 1", "E: 2", "EOF"}, {"2"}},
  };
  for (const auto& c : cases) {
    Lines entitySub = fixed;
    entitySub.insert(entitySub.end(), c.points.begin(), c.points.end());
    const Lines dxf = harness_.Pass(entitySub);
    EXPECT_EQ(c.eastings, GroupValues(dxf, " 10")) << c.points.size();
    Lines types = {"SECTION", "POLYLINE"};
    types.insert(types.end(), c.eastings.size(), "VERTEX");
    // The section and the drawing are still closed after the SEQEND, although the input stopped
    // inside a record.
    for (const char* type : {"SEQEND", "ENDSEC", "EOF"}) types.push_back(type);
    EXPECT_EQ(types, GroupValues(dxf, "  0")) << c.points.size();
  }
}

TEST_F(FitCurveConverter, EachCurveHoldsOnlyItsOwnPoints) {
  Lines entitySub;
  for (const Lines& points : {Lines{"N: 1", "E: 2", "N: 3", "E: 4"}, Lines{"N: 5", "E: 6"}}) {
    entitySub.push_back("CV:");
    for (const std::string& line : FitCurvePayload(points)) entitySub.push_back(line);
    // The first "EOR" ends the point list and is consumed by the converter; the second closes the
    // record and is left to the pass.
    entitySub.push_back("EOR");
    entitySub.push_back("EOR");
  }
  entitySub.push_back("EOF");
  // Two curves are due and each conversion counts one down, which leaves the 0 expected at the
  // end.
  harness_.state().counters[static_cast<int>(Kind::kFitCurve)] = 2;
  const Lines dxf = harness_.Pass(entitySub);
  EXPECT_EQ(Lines({"SECTION", "POLYLINE", "VERTEX", "VERTEX", "SEQEND", "POLYLINE", "VERTEX",
                   "SEQEND", "ENDSEC", "EOF"}),
            GroupValues(dxf, "  0"));
  EXPECT_EQ(Lines({"2", "4", "6"}), GroupValues(dxf, " 10"));
  EXPECT_EQ(0, harness_.state().counters[static_cast<int>(Kind::kFitCurve)]);
}

TEST_F(FitCurveConverter, BadValuesStopTheRunUnusedOnesDoNot) {
  // 32768 is one above the largest 16-bit value, so the failure comes while the record is read,
  // before any output.
  EXPECT_EQ("Overflow", Failure(FitCurvePayload({"EOR"}, "32768")));
  // "Z" is read without trouble and fails at the linetype group, when the POLYLINE and its layer
  // are already written.
  EXPECT_EQ("Subscript out of range", Failure(FitCurvePayload({"EOR"}, "6", "Z")));
  EXPECT_EQ(Lines({"  0", "POLYLINE", "  8", "CONTOURS"}), harness_.Output());
  EXPECT_EQ("Illegal function call", Failure(FitCurvePayload({"EOR"}, "6", "")));
  EXPECT_EQ("Overflow", Failure(FitCurvePayload({"N: 1", "E: 1E400", "EOR"})));
  // The five fixed numbers are not used, whatever they hold; a point line without a number is 0.
  Lines payload = FitCurvePayload({"N:", "E: none", "EOR"});
  // Index 3 is the first of the five skipped numbers. It is never parsed, so a value that
  // overflows as an easting does no harm here.
  payload[3] = "A: 1E400";
  const Lines dxf = Convert(payload);
  EXPECT_EQ(Lines({"0"}), GroupValues(dxf, " 10"));
  EXPECT_EQ(Lines({"0"}), GroupValues(dxf, " 20"));
}

}  // namespace
}  // namespace sheetcvt
