#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/converters/converters.h"

namespace sheetcvt {
namespace {

using Lines = std::vector<std::string>;
using testing::GroupValues;

struct TextArcPayload {
  std::string key = "20", colour = "2", text = "ABC", whole = "0", size = "0.08", slant = "0";
  std::string sign = "", north = "100", east = "0", centreNorth = "0", centreEast = "0";
  Lines ToLines() const {
    return {"LAYER: " + key, "COLOR: " + colour,   "TEXT: " + text,      "FONT: " + whole,
            "SIZE: " + size, "SLANT: " + slant,    "DIRECTION: " + sign, "N: " + north,
            "E: " + east,    "NC: " + centreNorth, "EC: " + centreEast};
  }
};

// What one TEXT of a letter says.
struct Letter {
  double east, north, rotation;
  std::string value;
};

std::vector<Letter> Letters(const Lines& dxf) {
  const Lines east = GroupValues(dxf, " 10"), north = GroupValues(dxf, " 20"),
              rotation = GroupValues(dxf, " 50"), value = GroupValues(dxf, "  1");
  std::vector<Letter> letters;
  for (std::size_t i = 0; i < east.size(); ++i) {
    letters.push_back(
        {std::stod(east[i]), std::stod(north[i]), std::stod(rotation[i]), value.at(i)});
  }
  return letters;
}

constexpr double kDegrees = 180 / 3.141592653589793;

// The difference of two angles in degrees, brought into -180 to 180.
double AngleBetween(double a, double b) { return std::remainder(a - b, 360.0); }

class TextArcConverter : public testing::ConverterTest<ConvertTextArc, TextArcPayload> {
 protected:
  TextArcConverter() : ConverterTest({"20", "LETTERS", 2, "C"}) {}
};

// Centre (0, 0), corner 100 north of it, feet, scale 50, size 0.08: height 4, spacing 4.4.
TEST_F(TextArcConverter, ClockwiseLettersRunEastOverTheTop) {
  const Lines dxf = Convert(TextArcPayload{});
  const std::vector<Letter> letters = Letters(dxf);
  ASSERT_EQ(3u, letters.size());
  EXPECT_NEAR(0.44, letters[0].east, 1e-5);
  EXPECT_NEAR(95.12, letters[0].north, 1e-5);
  EXPECT_NEAR(-1.5903, letters[0].rotation, 1e-4);
  EXPECT_NEAR(-2.65056, letters[1].rotation - letters[0].rotation, 1e-4);
  EXPECT_NEAR(-2.65056, letters[2].rotation - letters[1].rotation, 1e-4);
  EXPECT_LT(letters[0].east, letters[1].east);
  EXPECT_LT(letters[1].east, letters[2].east);
  EXPECT_EQ("A", letters[0].value);
  EXPECT_EQ("C", letters[2].value);
  EXPECT_EQ(Lines(3, "L80"), GroupValues(dxf, "  7"));
  EXPECT_EQ(Lines(3, "LETTERS"), GroupValues(dxf, "  8"));
  EXPECT_EQ(Lines{}, GroupValues(dxf, "  6"));
  harness_.ExpectReadable(dxf, {{"TEXT", 3}});
}

TEST_F(TextArcConverter, CounterClockwiseLettersRunWestWithTheirTopsInward) {
  TextArcPayload payload;
  payload.sign = "-";
  const std::vector<Letter> letters = Letters(Convert(payload));
  ASSERT_EQ(3u, letters.size());
  // 4.88 farther out than the corner, and 0.44 behind it for a text read westward.
  EXPECT_NEAR(0.44, letters[0].east, 1e-5);
  EXPECT_NEAR(104.88, letters[0].north, 1e-5);
  EXPECT_GT(letters[0].east, letters[1].east);
  EXPECT_GT(letters[1].east, letters[2].east);
  // Read westward, upside down at the top of the circle: tops toward the centre.
  EXPECT_NEAR(180, letters[0].rotation, 2);
  EXPECT_GT(letters[1].rotation, letters[0].rotation);
}

// Each letter stands on the circle one spacing from the one before and is turned to the chord
// that leads to the next letter position, whichever way the text runs and however far.
TEST_F(TextArcConverter, LettersFollowTheirCircleAlongTheChords) {
  for (const char* sign : {"", "-"}) {
    TextArcPayload payload;
    payload.sign = sign;
    payload.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26 letters: more than two turns
    payload.north = "12", payload.east = "3", payload.centreNorth = "2", payload.centreEast = "3";
    const std::vector<Letter> letters = Letters(Convert(payload));
    ASSERT_EQ(26u, letters.size());
    const double radius = std::hypot(letters[0].north - 2, letters[0].east - 3);
    for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
      const Letter& here = letters[i];
      const Letter& next = letters[i + 1];
      EXPECT_NEAR(radius, std::hypot(next.north - 2, next.east - 3), 1e-9) << sign << i;
      EXPECT_NEAR(4.4, std::hypot(next.north - here.north, next.east - here.east), 1e-6);
      const double chord = std::atan2(next.north - here.north, next.east - here.east) * kDegrees;
      EXPECT_NEAR(0, AngleBetween(chord, here.rotation), 1e-9) << sign << i;
    }
    // The running azimuth is folded once only, so the rotations leave -90 to 270.
    const auto [low, high] = std::minmax_element(
        letters.begin(), letters.end(),
        [](const Letter& a, const Letter& b) { return a.rotation < b.rotation; });
    if (*sign == 0) {
      EXPECT_LT(low->rotation, -90);
    } else {
      EXPECT_GT(high->rotation, 270);
    }
  }
}

TEST_F(TextArcConverter, BlankTakesItsPlaceWithoutAnEntity) {
  TextArcPayload payload;
  payload.text = "A B";
  const std::vector<Letter> spaced = Letters(Convert(payload));
  payload.text = "AxB";
  const std::vector<Letter> solid = Letters(Convert(payload));
  ASSERT_EQ(2u, spaced.size());
  EXPECT_EQ("B", spaced[1].value);
  EXPECT_EQ(solid[2].east, spaced[1].east);
  EXPECT_EQ(solid[2].north, spaced[1].north);
  EXPECT_EQ(solid[2].rotation, spaced[1].rotation);
}

TEST_F(TextArcConverter, OneLetterAndTheDegreeSign) {
  TextArcPayload payload;
  payload.text = "\xF8";
  const Lines dxf = Convert(payload);
  EXPECT_EQ(Lines({"%%d"}), GroupValues(dxf, "  1"));
  payload.text = "Q";
  const std::vector<Letter> one = Letters(Convert(payload));
  ASSERT_EQ(1u, one.size());
  EXPECT_NEAR(95.12, one[0].north, 1e-5);
  EXPECT_NEAR(0.44, one[0].east, 1e-5);
}

TEST_F(TextArcConverter, RecordsWithoutLetterPositionsWriteNothing) {
  TextArcPayload empty;
  empty.text = "";
  EXPECT_EQ(Lines{}, Convert(empty));
  // The baseline 4.88 inward of a corner 5 from the centre: a circle of radius 0.46 cannot
  // hold a chord of 4.4.
  TextArcPayload tight;
  tight.north = "5";
  EXPECT_EQ(Lines{}, Convert(tight));
  // Letters of no height stand on one point, the corner, even where the corner is the centre
  // (the offsets of the azimuth cancel the differences exactly: a radius of 0).
  TextArcPayload flat;
  flat.size = "0", flat.north = "0", flat.centreNorth = "1E-14", flat.centreEast = "1E-14";
  const std::vector<Letter> letters = Letters(Convert(flat));
  ASSERT_EQ(3u, letters.size());
  for (const Letter& letter : letters) {
    EXPECT_EQ(0, letter.north);
    EXPECT_EQ(0, letter.east);
  }
  EXPECT_EQ(-2, harness_.state().counters[static_cast<int>(Kind::kTextArc)] + 1);
}

// The style number is made with the height, before the letter positions are known; it is
// snapped to a Leroy size once they are. In each record the baseline lies about 0.11 heights
// from the centre, too close for a chord of 1.1 heights.
TEST_F(TextArcConverter, StyleNumberBeforeTheLettersAreFoundToFitItsSnapAfter) {
  TextArcPayload beyondSingle;  // its thousandfold is beyond the 32-bit reals
  beyondSingle.size = "3E38", beyondSingle.north = "1.83E40";
  EXPECT_EQ("Overflow", harness_.RunFailure(ConvertTextArc, beyondSingle.ToLines()));
  TextArcPayload beyondLeroy;  // style number 40000 is beyond 16 bits
  beyondLeroy.size = "40", beyondLeroy.north = "2440";
  EXPECT_EQ(Lines{}, Convert(beyondLeroy));
  beyondLeroy.north = "10000";  // where the letters fit, the snap stops the run
  EXPECT_EQ("Overflow", harness_.RunFailure(ConvertTextArc, beyondLeroy.ToLines()));
  EXPECT_EQ(Lines{}, harness_.Output());
}

// Only the sign of the direction line counts; a digit after it does not scale anything.
TEST_F(TextArcConverter, DirectionIsTheSignOfTheLineWithOneAppended) {
  TextArcPayload payload;
  const Lines clockwise = Convert(payload);
  payload.sign = "-";
  const Lines counter = Convert(payload);
  ASSERT_NE(clockwise, counter);
  const struct {
    const char* sign;
    const Lines& expected;
  } cases[] = {{"+", clockwise}, {"1", clockwise},  {"5", clockwise}, {"x", clockwise},
               {"-1", counter},  {"-0.5", counter}, {"- ", counter}};
  for (const auto& c : cases) {
    payload.sign = c.sign;
    EXPECT_EQ(c.expected, Convert(payload)) << c.sign;
  }
}

TEST_F(TextArcConverter, ColourInEveryLetterWhereItDiffers) {
  TextArcPayload payload;
  payload.colour = "5";
  payload.text = "A B";
  EXPECT_EQ(Lines(2, " 3 "), GroupValues(Convert(payload), " 62"));
  payload.colour = "70000";
  EXPECT_EQ("Overflow", harness_.RunFailure(ConvertTextArc, payload.ToLines()));
}

}  // namespace
}  // namespace sheetcvt
