#include <gtest/gtest.h>

#include <cmath>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/converters/converters.h"

namespace sheetcvt {
namespace {

using Lines = std::vector<std::string>;
using testing::ConverterHarness;
using testing::GroupValues;

struct TextPayload {
  std::string key = "20", colour = "2", text = "LOT 12", whole = "0", size = "0.08";
  std::string slant = "0", north = "100", east = "200", azimuth = "1.5707963267948966";
  Lines ToLines() const {
    return {"LAYER: " + key,  "COLOR: " + colour, "TEXT: " + text,
            "FONT: " + whole, "SIZE: " + size,    "SLANT: " + slant,
            "N: " + north,    "E: " + east,       "AZ: " + azimuth};
  }
};

double Number(const Lines& dxf, std::string_view code) {
  const Lines values = GroupValues(dxf, code);
  EXPECT_EQ(1u, values.size()) << code;
  return values.empty() ? NAN : std::stod(values[0]);
}

std::string Value(const Lines& dxf, std::string_view code) {
  const Lines values = GroupValues(dxf, code);
  EXPECT_EQ(1u, values.size()) << code;
  return values.empty() ? "" : values[0];
}

class TextConverter : public testing::ConverterTest<ConvertText, TextPayload> {
 protected:
  TextConverter() : ConverterTest({"20", "LETTERS", 2, "C"}) {}
};

// Feet, scale 50, size 0.08, running east from (N 100, E 200): height 4, the insertion point
// 0.44 east and 4.88 south of the corner.
TEST_F(TextConverter, TextRunningEastStartsBelowAndAfterItsCorner) {
  const Lines dxf = Convert(TextPayload{});
  EXPECT_EQ(
      Lines({"  0", "TEXT", "  8", "LETTERS", " 10", " 20", " 40", "  1", " 50", "  7"}),
      Lines({dxf[0], dxf[1], dxf[2], dxf[3], dxf[4], dxf[6], dxf[8], dxf[10], dxf[12], dxf[14]}));
  ASSERT_EQ(16u, dxf.size());
  EXPECT_NEAR(200.44, Number(dxf, " 10"), 1e-5);
  EXPECT_NEAR(95.12, Number(dxf, " 20"), 1e-5);
  EXPECT_NEAR(4, Number(dxf, " 40"), 1e-6);
  EXPECT_EQ("LOT 12", Value(dxf, "  1"));
  EXPECT_EQ("0", Value(dxf, " 50"));
  EXPECT_EQ("L80", Value(dxf, "  7"));
  EXPECT_EQ(Lines{}, GroupValues(dxf, "  6"));  // a TEXT never carries a linetype
  harness_.ExpectReadable(dxf, {{"TEXT", 1}});
}

TEST_F(TextConverter, RotationIsTheFoldedAzimuthInDegreesFromEast) {
  const struct {
    const char* azimuth;
    double degrees;
    double north, east;  // the insertion point from the corner (N 100, E 200)
  } cases[] = {
      {"0", 90, 100.44, 204.88},                          // running north
      {"3.141592653589793", -90, 99.56, 195.12},          // south: pi is not folded
      {"4.71238898038469", 180, 104.88, 199.56},          // west: folded to -pi/2
      {"-1.5707963267948966", 180, 104.88, 199.56},       // west given negative
      {"0.7853981633974483", 45, 96.860446, 203.761808},  // north-east
  };
  for (const auto& c : cases) {
    TextPayload text;
    text.azimuth = c.azimuth;
    const Lines dxf = Convert(text);
    EXPECT_NEAR(c.degrees, Number(dxf, " 50"), 1e-9) << c.azimuth;
    EXPECT_NEAR(c.north, Number(dxf, " 20"), 1e-5) << c.azimuth;
    EXPECT_NEAR(c.east, Number(dxf, " 10"), 1e-5) << c.azimuth;
  }
}

TEST(TextStyles, TheStyleIsNamedAfterTheLeroySizeAtOrBelowIt) {
  const struct {
    bool feet;
    float scale;
    const char* size;
    const char* style;
  } cases[] = {
      {true, 50, "0.08", "L80"},      {true, 50, "0.09", "L80"},
      {true, 50, "0.6", "L500"},      {true, 50, "0.03", "L40"},
      {true, 50, "0.1004", "L100.4"},                            // rounds to 100: kept as is
      {true, 50, "0.175", "L175"},    {true, 1, "0.1", "L100"},  // feet: the scale is not used
      {true, 50, "-0.1", "L40"},      {true, 50, "0", "L40"},
      {false, 500, "0.25", "L500"},                                  // floor(500 x 1.25) = 625
      {false, 100, "1", "L100"},      {false, 500, "0.19", "L425"},  // 475
      {false, 500, "0.2", "L500"},                                   // 500.0000074: its floor
      {false, 100, "0.796", "L60"},  // floor(79.6) = 79, not the nearest 80
  };
  for (const auto& c : cases) {
    ConverterHarness harness({c.scale, c.feet});
    harness.SetLayer(1, "20", "LETTERS", 2, "C");
    TextPayload text;
    text.size = c.size;
    EXPECT_EQ(c.style, Value(harness.Run(ConvertText, text.ToLines()), "  7"))
        << c.feet << " " << c.size;
  }
}

TEST(TextStyles, MetersScaleTheHeightByAHundredth) {
  ConverterHarness harness({500, false});
  harness.SetLayer(1, "20", "LETTERS", 2, "C");
  const Lines dxf = harness.Run(ConvertText, TextPayload{.size = "0.25"}.ToLines());
  EXPECT_NEAR(1.25, Number(dxf, " 40"), 1e-9);
  EXPECT_NEAR(200 + 0.11 * 1.25, Number(dxf, " 10"), 1e-6);
  EXPECT_NEAR(100 - 1.22 * 1.25, Number(dxf, " 20"), 1e-6);
}

TEST_F(TextConverter, TextValueAsReadWithDegreeSignsInDxfForm) {
  const struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"TEXT: N 45\xF8"
       "E",
       "N 45%%dE"},
      {"TEXT: \xF8\xF8", "%%d%%d"},
      {"TEXT:", ""},
      {"TEXT: 12:30 PM", "12:30 PM"},  // only the part up to the first colon is cut
      {"TEXT:    padded   ", "padded"},
      {"no colour", "no colour"},  // a line without a colon is only trimmed
      {"TEXT: 100%", "100%"},
  };
  for (const auto& c : cases) {
    Lines payload = TextPayload{}.ToLines();
    payload[2] = c.line;
    const Lines dxf = harness_.Run(ConvertText, payload);
    EXPECT_EQ(c.value, Value(dxf, "  1")) << c.line;
  }
}

TEST_F(TextConverter, ColourGroupOnlyWhereTheColourDiffersFromTheLayers) {
  TextPayload text;
  EXPECT_EQ(Lines{}, GroupValues(Convert(text), " 62"));
  text.colour = "5";
  const Lines dxf = Convert(text);
  EXPECT_EQ(Lines({" 3 "}), GroupValues(dxf, " 62"));
  EXPECT_EQ("LETTERS", dxf[3]);
  EXPECT_EQ(" 62", dxf[4]);  // right after the layer
}

// The unused lines 4 and 6 change nothing, whatever they hold.
TEST_F(TextConverter, UnusedLinesAreNotRead) {
  const Lines plain = Convert(TextPayload{});
  TextPayload text;
  text.whole = "99999", text.slant = "not a number";
  EXPECT_EQ(plain, Convert(text));
}

// A TEXT is written in the order of its steps: its opening groups and colour, then the style,
// then the rest. A failure leaves exactly the groups before it in the file.
TEST_F(TextConverter, AFailureLeavesTheGroupsBeforeItsStep) {
  const Lines opening = {"  0", "TEXT", "  8", "LETTERS"};
  const struct {
    TextPayload text;
    const char* message;
    Lines left;  // the DXF lines in the file after the failure
  } cases[] = {
      {{.colour = "40000"}, "Overflow", {}},  // beyond 16 bits: before anything is written
      {{.size = "1E39"}, "Overflow", {}},     // beyond the 32-bit reals
      {{.north = "1E400"}, "Overflow", {}},   // beyond the 64-bit reals
      {{.colour = "16"}, "Subscript out of range", opening},
      {{.size = "40"}, "Overflow", opening},  // style number 40000 is beyond 16 bits
      {{.colour = "5", .size = "40"}, "Overflow", {"  0", "TEXT", "  8", "LETTERS", " 62", " 3 "}},
      {{.colour = "16", .size = "40"}, "Subscript out of range", opening},  // the colour first
      {{.size = "3E38"}, "Overflow", opening},  // its thousandfold is beyond the 32-bit reals
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message, Failure(c.text)) << c.text.colour << " " << c.text.size;
    EXPECT_EQ(c.left, harness_.Output()) << c.text.colour << " " << c.text.size;
  }
}

// An azimuth whose angle leaves the 64-bit range stops the run at the " 50" group.
TEST_F(TextConverter, AnAngleBeyondRangeStopsAtItsGroup) {
  EXPECT_EQ("Overflow", Failure({.azimuth = "1D308"}));
  const Lines dxf = harness_.Output();
  ASSERT_EQ(12u, dxf.size());
  EXPECT_EQ(Lines({"  0", "TEXT", "  8", "LETTERS", " 10"}), Lines(dxf.begin(), dxf.begin() + 5));
  EXPECT_EQ(Lines({" 40", "3.999999910593033", "  1", "LOT 12"}), Lines(dxf.end() - 4, dxf.end()));
}

TEST_F(TextConverter, LinesWithoutANumberReadAsZero) {
  const Lines dxf = harness_.Run(ConvertText, {"LAYER: 20", "COLOR: 2", "TEXT: A",
                                               "FONT:", "SIZE:", "SLANT:", "N:", "E:", "AZ:"});
  EXPECT_EQ(Lines({"  0", "TEXT", "  8", "LETTERS", " 10", "0", " 20", "0", " 40", "0", "  1", "A",
                   " 50", "90", "  7", "L40"}),
            dxf);
}

}  // namespace
}  // namespace sheetcvt
