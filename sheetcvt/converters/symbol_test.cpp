/*
 * Runs ConvertSymbol on six-line records and checks the DXF lines that come out. SymbolPayload
 * makes the record, the fixture supplies the layer it names, and GroupValues picks the values of
 * one group code out of the output. A record's code selects the parts, its size and the drawing
 * scale set their extent, and its colour decides whether a colour group is written. Tests on the
 * fixture share one harness across the records they convert, so the record counter carries over
 * from one to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/converters/converters.h"

namespace sheetcvt {
namespace {

using Lines = std::vector<std::string>;
using testing::ConverterHarness;
using testing::GroupValues;

// The defaults suit the fixture: key 10 is its layer and colour 3 is that layer's colour, so a
// test that changes neither gets no " 62" group. Code 1 draws the circle alone.
struct SymbolPayload {
  std::string key = "10", colour = "3", code = "1", size = "0.1";
  std::string north = "100", east = "200";
  Lines ToLines() const {
    return {"LAYER: " + key, "COLOR: " + colour, "SYMBOL: " + code,
            "SIZE: " + size, "N: " + north,      "E: " + east};
  }
};

class SymbolConverter : public testing::ConverterTest<ConvertSymbol, SymbolPayload> {
 protected:
  SymbolConverter() : ConverterTest({"10", "MONUMENTS", 3, "D"}) {}
};

// The bits are 1 circle, 2 square, 4 upright cross, 8 diagonal cross, 16 triangle and 32 point.
// Code 5 is 1 + 4 and gives a circle and two lines; 127 is 64 + 63 and draws the same as 63. In
// two's complement -1 has all six low bits set and -32768 has none.
TEST_F(SymbolConverter, TheLowSixBitsChooseThePartsInBitOrder) {
  const Lines square = {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "SEQEND"};
  const Lines triangle = {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"};
  Lines all = {"CIRCLE"};
  all.insert(all.end(), square.begin(), square.end());
  // Two lines for bit 4 and two for bit 8.
  for (const char* line : {"LINE", "LINE", "LINE", "LINE"}) all.push_back(line);
  all.insert(all.end(), triangle.begin(), triangle.end());
  all.push_back("POINT");
  const struct {
    const char* code;
    Lines types;
  } cases[] = {
      {"0", {}},
      {"64", {}},
      {"5", {"CIRCLE", "LINE", "LINE"}},
      {"63", all},
      {"-1", all},
      {"127", all},
      {"32", {"POINT"}},
      {"2", square},
      {"16", triangle},
      {"24", {"LINE", "LINE", "POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}},
      {"-32768", {}},
      {"4.5", {"LINE", "LINE"}},  // rounded to the even 4
  };
  // Convert must run exactly once per case, because the counter check after the loop expects one
  // count for each entry.
  for (const auto& c : cases) {
    SymbolPayload symbol;
    symbol.code = c.code;
    EXPECT_EQ(c.types, GroupValues(Convert(symbol), "  0")) << c.code;
  }
  // Every record counts down, also one that writes nothing.
  EXPECT_EQ(-static_cast<int>(std::size(cases)),
            harness_.state().counters[static_cast<int>(Kind::kSymbol)]);
}

// Feet, scale 50, size 0.125: width 6.25, half-width 3.125. The colour differs from the layer's, so
// every entity carries it; every part but the point is CONTINUOUS.
TEST_F(SymbolConverter, EveryPartWrittenInFull) {
  SymbolPayload symbol;
  // Size 0.125 is exact in binary, so the expected coordinates can be compared as text; 0.08 would
  // bring in the rounding of a 32-bit real.
  symbol.colour = "4", symbol.code = "63", symbol.size = "0.125", symbol.north = "100",
  symbol.east = "200";
  const Lines dxf = Convert(symbol);
  auto header = [](const char* type) {
    return Lines{"  0", type, "  8", "MONUMENTS", "  6", "CONTINUOUS", " 62", " 4 "};
  };
  Lines expected;
  auto add = [&expected](const Lines& lines) {
    expected.insert(expected.end(), lines.begin(), lines.end());
  };
  add(header("CIRCLE"));
  add({" 10", "200", " 20", "100", " 40", "3.125"});
  add(header("POLYLINE"));
  // Group 66 announces the vertices and the 1 in group 70 closes the polyline, so the first corner
  // is not repeated at the end.
  add({" 66", "  1", " 70", "  1"});
  for (const auto& [east, north] :
       {std::pair{"196.875", "96.875"}, std::pair{"196.875", "103.125"},
        std::pair{"203.125", "103.125"}, std::pair{"203.125", "96.875"}}) {
    add(header("VERTEX"));
    add({" 10", east, " 20", north});
  }
  add(header("SEQEND"));
  add(header("LINE"));
  add({" 10", "200", " 20", "96.875", " 11", "200", " 21", "103.125"});
  add(header("LINE"));
  add({" 10", "196.875", " 20", "100", " 11", "203.125", " 21", "100"});
  add(header("LINE"));
  // The diagonals run to the corners of the square, beyond the circle.
  add({" 10", "196.875", " 20", "96.875", " 11", "203.125", " 21", "103.125"});
  add(header("LINE"));
  add({" 10", "196.875", " 20", "103.125", " 11", "203.125", " 21", "96.875"});
  add(header("POLYLINE"));
  add({" 66", "  1", " 70", "  1"});
  // The triangle is inscribed in the circle: its base lies half a radius below the centre, 100 -
  // 1.5625 = 98.4375, and its lower corners are 3.125 x sqrt(3) / 2 = 2.7063 to either side.
  for (const auto& [east, north] :
       {std::pair{"197.2936706131736", "98.4375"}, std::pair{"200", "103.125"},
        std::pair{"202.7063293868264", "98.4375"}}) {
    add(header("VERTEX"));
    add({" 10", east, " 20", north});
  }
  add(header("SEQEND"));
  // The point has no linetype group and its coordinates keep the blanks of printed numbers, so
  // header() does not fit it.
  add({"  0", "POINT", "  8", "MONUMENTS", " 62", " 4 ", " 10", " 200 ", " 20", " 100 "});
  EXPECT_EQ("", tarnel_test::LineDiff(expected, dxf));
  harness_.ExpectReadable(
      dxf,
      {{"CIRCLE", 1}, {"POLYLINE", 2}, {"VERTEX", 7}, {"SEQEND", 2}, {"LINE", 4}, {"POINT", 1}});
}

TEST_F(SymbolConverter, TriangleCornersLieOnTheCircleLowerLeftTopLowerRight) {
  SymbolPayload symbol;
  symbol.code = "16", symbol.size = "0.08", symbol.north = "0", symbol.east = "0";
  const Lines dxf = Convert(symbol);  // width 4 in feet at scale 50: radius 2
  const double root3 = std::sqrt(3.0);
  // North comes first in each pair, so {2, 0} is the top corner.
  const SurveyPoint corners[] = {{-1, -root3}, {2, 0}, {-1, root3}};
  const Lines east = GroupValues(dxf, " 10"), north = GroupValues(dxf, " 20");
  ASSERT_EQ(3u, east.size());
  ASSERT_EQ(3u, north.size());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(corners[i].east, std::stod(east[i]), 1e-6) << i;
    EXPECT_NEAR(corners[i].north, std::stod(north[i]), 1e-6) << i;
  }
  EXPECT_EQ(Lines({"  1"}), GroupValues(dxf, " 70"));
  // One each for the POLYLINE, its three VERTEX entities and the SEQEND.
  EXPECT_EQ(Lines(5, "CONTINUOUS"), GroupValues(dxf, "  6"));
}

TEST(SymbolSizes, FeetMultiplyMetersDivideByAHundred) {
  // The radius is half the width: 50 x 0.1 / 2 = 2.5 in feet, and a hundredth of that, 0.025, in
  // meters.
  for (const auto& [feet, radius] : {std::pair{true, 2.5}, std::pair{false, 0.025}}) {
    ConverterHarness harness({50, feet});
    harness.SetLayer(1, "10", "MONUMENTS", 3, "A");
    const Lines dxf =
        harness.Run(ConvertSymbol, SymbolPayload{.code = "1", .north = "0", .east = "0"}.ToLines());
    ASSERT_EQ(1u, GroupValues(dxf, " 40").size());
    EXPECT_NEAR(radius, std::stod(GroupValues(dxf, " 40")[0]), 1e-7) << feet;
  }
}

TEST_F(SymbolConverter, ColourOfTheLayerWritesNoColourGroup) {
  SymbolPayload symbol;
  symbol.colour = "3", symbol.code = "63";
  EXPECT_EQ(Lines{}, GroupValues(Convert(symbol), " 62"));
  symbol.colour = "15";  // differs from the layer's 3, written as DXF colour 0
  // Code 63 writes 17 entities: 1 circle, 6 for the square, 4 lines, 5 for the triangle and 1
  // point.
  EXPECT_EQ(Lines(17, " 0 "), GroupValues(Convert(symbol), " 62"));
}

// The point's coordinates are printed numbers; where the number text has a "D" exponent it is
// written with "E", the same digits and blanks, so that readers take the same value.
TEST_F(SymbolConverter, PointCoordinatesArePrintedNumbersWithAnEExponent) {
  const struct {
    const char* value;
    const char* written;
  } cases[] = {
      {"12.5", " 12.5 "},
      {"-3000.25", "-3000.25 "},
      {"0", " 0 "},
      {"0.07654321098765432", " 7.654321098765432E-02 "},
      {"-0.0123456789012345", "-.0123456789012345 "},  // 15 digits need no exponent
      {"-0.01234567890123456", "-1.234567890123456E-02 "},
      {"1E16", " 1E+16 "},
      {"12345678901234567", " 1.234567890123457E+16 "},
      {"1D-100", " 1E-100 "},
  };
  for (const auto& c : cases) {
    SymbolPayload symbol;
    // Code 33 draws the circle and then the point, so the last four lines of the output are the
    // point's two coordinate groups.
    symbol.code = "33", symbol.north = c.value, symbol.east = c.value;
    const Lines dxf = Convert(symbol);
    EXPECT_EQ(Lines({c.written}), GroupValues(Lines(dxf.end() - 4, dxf.end()), " 10")) << c.value;
    EXPECT_EQ(Lines({c.written}), GroupValues(Lines(dxf.end() - 4, dxf.end()), " 20")) << c.value;
    // The circle at the same place goes through FormatReal.
    EXPECT_EQ(GroupValues(dxf, " 10").front(), GroupValues(dxf, " 20").front());
    // The first " 10" group belongs to the circle, whose number has neither exponent nor blanks,
    // even for 1E16.
    EXPECT_EQ(std::string::npos, GroupValues(dxf, " 10").front().find_first_of("DE ")) << c.value;
  }
}

// What the mended coordinates are for: a DXF reader takes them as the values they stand for.
TEST_F(SymbolConverter, PointWithAnExponentIsReadBackAsItsValue) {
  const std::string& python = tarnel_test::PythonWithEzdxf();
  if (python.empty()) GTEST_SKIP() << "ezdxf is not installed";
  SymbolPayload symbol;
  symbol.code = "32", symbol.north = "12345678901234567", symbol.east = "0.07654321098765432";
  const Lines dxf = Convert(symbol);
  harness_.ExpectReadable(dxf, {{"POINT", 1}});
  const std::string read =
      tarnel_test::RunCommand(
          python +
          " -c 'import ezdxf; p = ezdxf.readfile(\"check.dxf\").modelspace()[0]; "
          "print(repr(p.dxf.location.x), repr(p.dxf.location.y))'")
          .output;
  // x is the east value and y the north. The north comes back as the 16 digits that were written,
  // not the 17 of the record.
  EXPECT_EQ("0.07654321098765432 1.234567890123457e+16\n", read);
}

// Colour and code are 16-bit, from -32768 to 32767, so 32767 passes and -32769 overflows. An empty
// message means that the run did not stop.
TEST_F(SymbolConverter, ValuesOutOfTheirKindsRangeStopTheRun) {
  const struct {
    const char* colour;
    const char* code;
    const char* message;
  } cases[] = {
      {"40000", "1", "Overflow"},
      {"3", "70000", "Overflow"},
      {"3", "-32769", "Overflow"},
      {"3", "32767", ""},
      {"16", "1", "Subscript out of range"},  // differs from the layer's and is no colour
      {"-1", "0", ""},                        // a record of code 0 writes no colour group
  };
  for (const auto& c : cases) {
    SymbolPayload symbol;
    symbol.colour = c.colour, symbol.code = c.code;
    EXPECT_EQ(c.message, Failure(symbol)) << c.colour << " " << c.code;
  }
  SymbolPayload symbol;
  symbol.size = "1E39";  // beyond the 32-bit reals
  EXPECT_EQ("Overflow", Failure(symbol));
}

TEST_F(SymbolConverter, LinesWithoutANumberReadAsZero) {
  // Code 1 keeps the output to a single circle, so that every line of it can be compared.
  const Lines dxf = harness_.Run(
      ConvertSymbol, {"LAYER: 10", "COLOR:", "SYMBOL: 1", "SIZE: none", "N:", "E: east"});
  // Colour 0 differs from the layer's 3; a size of 0 still gives a circle.
  EXPECT_EQ(Lines({"  0", "CIRCLE", "  8", "MONUMENTS", "  6", "CONTINUOUS", " 62", " 0 ", " 10",
                   "0", " 20", "0", " 40", "0"}),
            dxf);
}

}  // namespace
}  // namespace sheetcvt
