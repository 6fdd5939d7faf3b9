/*
 * Checks the LINE entities that ConvertLine writes, both the plain line and the dashes of letters
 * H and I. Each test changes a few fields of a default LinePayload, converts it and compares group
 * values: as text where the record's own coordinates must come through unchanged, and with a
 * tolerance where ends are computed along the azimuth.
 */
#include <gtest/gtest.h>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/converters/converters.h"
#include "textio/error.h"

namespace sheetcvt {
namespace {

using Lines = std::vector<std::string>;
using testing::GroupValues;

// A line record's payload; numbers as the screen-entity file writes them.
struct LinePayload {
  // Colour and letter equal those of the fixture's layer, and the line runs 120 due east, so the
  // defaults need no style groups and no swap of ends.
  std::string key = "10", colour = "3", letter = "A";
  std::string size = "0.1", secondSize = "0", spacing = "1";
  std::string n1 = "0", e1 = "0", n2 = "0", e2 = "120";
  Lines ToLines() const {
    return {"LAYER: " + key,
            "COLOR: " + colour,
            "LTYPE: " + letter,
            "SIZE: " + size,
            "SIZE2: " + secondSize,
            "SPACING: " + spacing,
            "N1: " + n1,
            "E1: " + e1,
            "N2: " + n2,
            "E2: " + e2};
  }
};

class LineConverter : public testing::ConverterTest<ConvertLine, LinePayload> {
 protected:
  LineConverter() : ConverterTest({"10", "ROADS", 3, "A"}) {}
};

std::vector<double> Numbers(const Lines& dxf, std::string_view code) {
  std::vector<double> numbers;
  for (const std::string& value : GroupValues(dxf, code)) numbers.push_back(std::stod(value));
  return numbers;
}

// The size assertion guards the indexing below; when it fails it leaves this helper, not the
// calling test.
void ExpectNear(const std::vector<double>& expected, const std::vector<double>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 1e-6) << i;
}

TEST_F(LineConverter, PlainLineWritesOnlyTheGroupsThatDiffer) {
  LinePayload line;
  line.n1 = "5000.25", line.e1 = "3000.5", line.n2 = "5100", line.e2 = "-0.125";
  EXPECT_EQ(Lines({"  0", "LINE", "  8", "ROADS", " 10", "3000.5", " 20", "5000.25", " 11",
                   "-0.125", " 21", "5100"}),
            Convert(line));
  line.letter = "D", line.colour = "5";
  EXPECT_EQ(Lines({"  0", "LINE", "  8", "ROADS", "  6", "DASHED", " 62", " 3 ", " 10", "3000.5",
                   " 20", "5000.25", " 11", "-0.125", " 21", "5100"}),
            Convert(line));
  // The two conversions above have each counted one down from 0, leaving -2.
  EXPECT_EQ(0, harness_.state().counters[static_cast<int>(Kind::kLine)] + 2);
}

TEST_F(LineConverter, SmallLettersAreNoPatternLetters) {
  LinePayload line;
  line.letter = "h";
  EXPECT_EQ("Subscript out of range", Failure(line));
  // Once the layer has the letter "h" too, no linetype group is needed and nothing fails; the
  // single entity shows that no dashes were made.
  harness_.SetLayer(1, "10", "ROADS", 3, "h");
  EXPECT_EQ(1u, GroupValues(Convert(line), "  0").size());
}

// Scale 50 in feet, symbol size 0.1 and spacing 1: period 50, gap 10, dash 40.
TEST_F(LineConverter, PatternLineBecomesDashesAndAFinalPiece) {
  LinePayload line;
  line.letter = "H";
  const Lines dxf = Convert(line);
  EXPECT_EQ(Lines(3, "LINE"), GroupValues(dxf, "  0"));
  EXPECT_EQ(Lines(3, "CONTINUOUS"), GroupValues(dxf, "  6"));
  ExpectNear({0, 50, 100}, Numbers(dxf, " 10"));
  ExpectNear({40, 90, 120}, Numbers(dxf, " 11"));
  ExpectNear({0, 0, 0}, Numbers(dxf, " 21"));
  harness_.ExpectReadable(dxf, {{"LINE", 3}});
}

TEST_F(LineConverter, PatternStartsAtTheWesternEnd) {
  LinePayload line;
  // The ends of the default line exchanged: the azimuth is 3pi/2, so the converter swaps them and
  // the dashes match those of the eastward line.
  line.letter = "I", line.e1 = "120", line.e2 = "0";
  const Lines dxf = Convert(line);
  ExpectNear({0, 50, 100}, Numbers(dxf, " 10"));
  ExpectNear({40, 90, 120}, Numbers(dxf, " 11"));
}

TEST_F(LineConverter, PatternFollowsTheDirectionOfTheLine) {
  LinePayload line;
  line.letter = "H", line.n1 = "1000", line.e1 = "2000", line.n2 = "1060", line.e2 = "2080";
  // The line rises 0.6 north and 0.8 east per unit, so a dash of 40 covers 24 and 32, and a period
  // of 50 covers 30 and 40.
  const Lines dxf = Convert(line);  // length 100: dashes of 40 at 0 and 50, a last piece of 0
  ExpectNear({2000, 2040, 2080}, Numbers(dxf, " 10"));
  ExpectNear({1000, 1030, 1060}, Numbers(dxf, " 20"));
  ExpectNear({2032, 2072, 2080}, Numbers(dxf, " 11"));
  ExpectNear({1024, 1054, 1060}, Numbers(dxf, " 21"));
}

TEST_F(LineConverter, SecondSymbolSizeSetsTheGapWhenTheFirstIsNotAboveZero) {
  LinePayload line;
  // Half the gap is 0.2 x 50 = 10, taken from the second size because -1 is not above 0.
  line.letter = "H", line.size = "-1", line.secondSize = "0.2";
  const Lines dxf = Convert(line);  // gap 20, dash 30
  ExpectNear({30, 80, 120}, Numbers(dxf, " 11"));
}

TEST_F(LineConverter, LineShorterThanAPeriodIsOnePiece) {
  LinePayload line;
  // 24.9 rounds to 25, and 25 / 50 gives 0 periods: no dash is drawn, and the rest is the whole
  // line.
  line.letter = "H", line.e2 = "24.9";
  const Lines dxf = Convert(line);
  EXPECT_EQ(Lines({"CONTINUOUS"}), GroupValues(dxf, "  6"));
  ExpectNear({0}, Numbers(dxf, " 10"));
  ExpectNear({24.9}, Numbers(dxf, " 11"));
}

// Whole numbers before the division: 11 divided by 2 gives one period too many.
TEST_F(LineConverter, CountOneTooLargeRunsTheLastPieceBack) {
  harness_.state().scale = {1, true};
  LinePayload line;
  // 10.6 rounds to 11 and 2.4 to 2, so the count is 5, though only 4 periods fit. The last piece
  // starts at 5 x 2.4 = 12 and has length -1.4, back to 10.6.
  line.letter = "H", line.spacing = "2.4", line.size = "0.2", line.e2 = "10.6";
  const std::vector<double> starts = Numbers(Convert(line), " 10");
  const std::vector<double> ends = Numbers(harness_.Output(), " 11");
  ASSERT_EQ(6u, starts.size());
  // Looser than for the final end, because the spacing is read as a 32-bit real and its error
  // grows with each period; the rest cancels that error again.
  EXPECT_NEAR(12, starts.back(), 1e-5);
  EXPECT_NEAR(10.6, ends.back(), 1e-9);
  EXPECT_NEAR(9.6 + 2.0, ends[4], 1e-5);  // the fifth dash reaches past the far end
}

TEST_F(LineConverter, UnusablePeriodOrCountGivesOnePieceEndToEnd) {
  harness_.state().scale = {1, true};
  struct Case {
    // In turn: a period that rounds to 0, a period of 0, a count of 32769 (32776 less the start at
    // 7), a far larger count, and a negative count.
    std::string spacing, e2;
  } cases[] = {{"0.4", "120"}, {"0", "120"}, {"1", "32776"}, {"1", "1E12"}, {"-1", "120"}};
  for (const Case& c : cases) {
    LinePayload line;
    line.letter = "H", line.spacing = c.spacing, line.e1 = "7", line.e2 = c.e2;
    const Lines dxf = Convert(line);
    EXPECT_EQ(Lines({"CONTINUOUS"}), GroupValues(dxf, "  6")) << c.spacing << " " << c.e2;
    // Compared as text, since a single piece takes the record's ends as read, without a trip
    // through azimuth and distance.
    EXPECT_EQ(Lines({"7"}), GroupValues(dxf, " 10"));
    EXPECT_EQ(Lines({c.e2 == "1E12" ? "1000000000000" : c.e2}), GroupValues(dxf, " 11"));
  }
}

TEST_F(LineConverter, LargestCountStillMakesThePattern) {
  harness_.state().scale = {1, true};
  LinePayload line;
  // 32767.4 rounds to 32767, the largest 16-bit count; the final piece of 0.4 makes 32768
  // entities.
  line.letter = "H", line.spacing = "1", line.size = "0.1", line.e2 = "32767.4";
  EXPECT_EQ(32768u, GroupValues(Convert(line), "  0").size());
}

TEST_F(LineConverter, ColourOutsideTheMapFailsAfterTheLayerGroup) {
  LinePayload line;
  // 16 is a valid 16-bit number, so it fails only when the colour group is due; 40000 below
  // already fails in reading.
  line.colour = "16";
  EXPECT_EQ("Subscript out of range", Failure(line));
  EXPECT_EQ(Lines({"  0", "LINE", "  8", "ROADS"}), harness_.Output());
  line.colour = "40000";
  EXPECT_EQ("Overflow", Failure(line));
}

}  // namespace
}  // namespace sheetcvt
