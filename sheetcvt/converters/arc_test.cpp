/*
 * Runs ConvertArc on made-up arc records and checks the DXF lines it writes. A test changes a few
 * fields of an ArcPayload, the fixture feeds its lines through the harness, and the result is
 * compared whole or by the values of one group code. For dashed arcs, Pieces turns the DXF angles
 * back into azimuths, so that expected values can be stated in the terms of the record. Unless a
 * test says otherwise, the drawing scale is 50 and the layer has colour 1 and linetype A.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/converters/converters.h"
#include "sheetcvt/dxf.h"
#include "sheetcvt/geometry.h"

namespace sheetcvt {
namespace {

using Lines = std::vector<std::string>;
using testing::GroupValues;

// The fields are texts, so a test decides exactly which digits the converter reads. ToLines must
// keep the order in which the record is read, with the centre's north before its east. The default
// colour and letter equal the layer's, so no colour or linetype group is written for them.
struct ArcPayload {
  std::string key = "20", colour = "1", letter = "A";
  std::string size = "0.1", secondSize = "0", spacing = "1";
  std::string north = "500", east = "300", radius = "100", first = "0", second = "1.2";
  Lines ToLines() const {
    return {"LAYER: " + key,        "COLOR: " + colour,    "LTYPE: " + letter, "SIZE: " + size,
            "SIZE2: " + secondSize, "SPACING: " + spacing, "NC: " + north,     "EC: " + east,
            "RADIUS: " + radius,    "AZ1: " + first,       "AZ2: " + second};
  }
};

std::string Text(double value) { return FormatReal(value); }

class ArcConverter : public testing::ConverterTest<ConvertArc, ArcPayload> {
 protected:
  ArcConverter() : ConverterTest({"20", "LOTS", 1, "A"}) {}
  // The (first, second) azimuths of every ARC piece, back from its DXF angles.
  std::vector<std::pair<double, double>> Pieces(const Lines& dxf) {
    // The start of a piece is read from group 51 and its end from 50, because WriteArc swaps them:
    // azimuths run clockwise, DXF angles the other way.
    const Lines starts = GroupValues(dxf, " 51"), ends = GroupValues(dxf, " 50");
    std::vector<std::pair<double, double>> pieces;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      auto azimuth = [](const std::string& angle) {
        // Azimuth 0 is DXF angle 90, so the angle in radians is taken from a quarter turn.
        return kHalfPi - std::stod(angle) / 57.29577951308232;
      };
      pieces.emplace_back(azimuth(starts[i]), azimuth(ends[i]));
    }
    return pieces;
  }
};

TEST_F(ArcConverter, EqualAzimuthsGiveACircle) {
  ArcPayload arc;
  // Colour 2 differs from the layer's 1, so a colour group appears; the letter matches, so there
  // is no linetype group.
  arc.first = arc.second = "1.0", arc.colour = "2";
  EXPECT_EQ(Lines({"  0", "CIRCLE", "  8", "LOTS", " 62", " 6 ", " 10", "300", " 20", "500", " 40",
                   "100"}),
            Convert(arc));
}

TEST_F(ArcConverter, ArcAnglesRunCounterClockwiseFromTheSecondAzimuth) {
  // The second case stays an ARC because ConvertArc compares the azimuths as read, before folding.
  // In the third, 5.0 less a full turn is -1.2832, which gives 90 + 73.52 degrees.
  struct Case {
    std::string first, second, start, end;
  } cases[] = {
      {"0", "1.570796326794897", "0.0", "90"},  // a trace of a degree left: "0.0"
      {"0", "6.283185307179586", "90", "90"},   // not equal as read, equal once folded
      {"4.71238898038469", "5.0", Text(AzimuthToDxfAngle(5.0 - kTwoPi)), "180"},
  };
  for (const Case& c : cases) {
    ArcPayload arc;
    arc.first = c.first, arc.second = c.second, arc.letter = "C";
    const Lines dxf = Convert(arc);
    EXPECT_EQ(Lines({"  0", "ARC", "  8", "LOTS", "  6", "HIDDEN", " 10", "300", " 20", "500",
                     " 40", "100", " 50", c.start, " 51", c.end}),
              dxf)
        << c.first << " " << c.second;
  }
  // Checks the expected text itself against a number worked out by hand, since it was built with
  // the converter's own angle function.
  EXPECT_NEAR(163.5211, std::stod(cases[2].start), 1e-4);
}

// Radius 100 from 0 to 1.2: length 120, period 50, gap 10, dash 40.
TEST_F(ArcConverter, PatternArcBecomesArcPiecesAlongTheArc) {
  ArcPayload arc;
  arc.letter = "I";
  const Lines dxf = Convert(arc);
  EXPECT_EQ(Lines(3, "ARC"), GroupValues(dxf, "  0"));
  EXPECT_EQ(Lines(3, "CONTINUOUS"), GroupValues(dxf, "  6"));  // I differs from the layer's A
  const auto pieces = Pieces(dxf);
  // Two whole periods of 50 fit into 120, each advancing 50 / 100 = 0.5 and drawing 40 / 100 =
  // 0.4. The remaining 20 becomes the last piece, 0.2 long.
  const double expected[3][2] = {{0, 0.4}, {0.5, 0.9}, {1.0, 1.2}};
  ASSERT_EQ(3u, pieces.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(expected[i][0], pieces[i].first, 1e-6) << i;
    EXPECT_NEAR(expected[i][1], pieces[i].second, 1e-6) << i;
  }
  harness_.ExpectReadable(dxf, {{"ARC", 3}});
}

TEST_F(ArcConverter, PatternPiecesTakeTheLinetypeGroupFromTheLayer) {
  harness_.SetLayer(1, "20", "LOTS", 1, "H");
  ArcPayload arc;
  arc.letter = "H";
  EXPECT_EQ(Lines(), GroupValues(Convert(arc), "  6"));
}

TEST_F(ArcConverter, PatternArcWithEqualAzimuthsIsOnePieceNoCircle) {
  ArcPayload arc;
  // The pattern letter is tested before the azimuths are compared, so the CIRCLE branch is not
  // reached. The sweep is 0, which leaves one ARC without length.
  arc.letter = "H", arc.first = arc.second = "2.0";
  const Lines dxf = Convert(arc);
  EXPECT_EQ(Lines({"ARC"}), GroupValues(dxf, "  0"));
  EXPECT_EQ(GroupValues(dxf, " 50"), GroupValues(dxf, " 51"));
}

// From 3.0 clockwise to 3.3 passes south; folded, the second azimuth comes out smaller.
TEST_F(ArcConverter, PatternArcAcrossSouthRunsAlongTheArcOfTheRecord) {
  harness_.state().scale = {10, true};  // period 10, gap 2, dash 8 on a length of 30
  ArcPayload arc;
  arc.letter = "H", arc.first = "3.0", arc.second = "3.3";
  const auto pieces = Pieces(Convert(arc));
  // Folding turns 3.3 into about -2.983, and the negative sweep gets a full turn back to 0.3.
  // Three periods of 10 use up the length of 30, so the fourth piece starts and ends at 3.3.
  ASSERT_EQ(4u, pieces.size());
  const double starts[] = {3.0, 3.1, 3.2, 3.3};
  for (int i = 0; i < 4; ++i) {
    const double start = WrapAngle(starts[i]), end = WrapAngle(starts[i] + (i < 3 ? 0.08 : 0));
    EXPECT_NEAR(start, pieces[i].first, 1e-6) << i;
    EXPECT_NEAR(end, pieces[i].second, 1e-6) << i;
  }
}

TEST_F(ArcConverter, UnusablePeriodOrCountGivesOnePieceEndToEnd) {
  struct Case {
    // In order: a period of 0.25, about 24 million periods, which no 16-bit count holds, a
    // negative period, and a radius of 0, by which the piece angles would be divided.
    std::string spacing, radius;
  } cases[] = {{"0.005", "100"}, {"1", "1E9"}, {"-1", "100"}, {"1", "0"}};
  for (const Case& c : cases) {
    ArcPayload arc;
    arc.letter = "I", arc.spacing = c.spacing, arc.radius = c.radius;
    const Lines dxf = Convert(arc);
    EXPECT_EQ(Lines({"ARC"}), GroupValues(dxf, "  0")) << c.spacing << " " << c.radius;
    EXPECT_EQ(Lines({Text(AzimuthToDxfAngle(1.2))}), GroupValues(dxf, " 50"));
    EXPECT_EQ(Lines({"90"}), GroupValues(dxf, " 51"));
  }
}

}  // namespace
}  // namespace sheetcvt
