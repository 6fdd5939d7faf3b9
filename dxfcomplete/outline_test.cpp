// Text boxes, marker inserts and bulges: what a reader draws around an entity's points.
#include "dxfcomplete/outline.h"

#include <gtest/gtest.h>

#include "dxfcomplete/expect_box.h"

namespace {

using dxfcomplete::ExpectBox;
using dxfcomplete::Extents;
using dxfcomplete::Ocs;
using dxfcomplete::Point;

TEST(Outline, TextCharactersAsDrawn) {
  EXPECT_EQ(5u, dxfcomplete::CountTextCharacters("100.3"));
  EXPECT_EQ(3u, dxfcomplete::CountTextCharacters("45%%d"));      // the degree sign is one
  EXPECT_EQ(3u, dxfcomplete::CountTextCharacters("%%uABC%%u"));  // underline draws none
  EXPECT_EQ(2u, dxfcomplete::CountTextCharacters("%%177X"));
  EXPECT_EQ(2u, dxfcomplete::CountTextCharacters("\\U+00B0C"));
  EXPECT_EQ(0u, dxfcomplete::CountTextCharacters(""));
}

TEST(Outline, TextBoxByItsAlignment) {
  const struct {
    const char* what;
    int horizontal, vertical, flags;
    double rotation;
    double x0, y0, x1, y1;
  } cases[] = {
      // "ABCD" of height 3 at 10,20 (aligned by 30,40): 12 wide, 1 below the baseline.
      {"left", 0, 0, 0, 0, 10, 19, 22, 23},
      {"centre", 1, 0, 0, 0, 24, 39, 36, 43},
      {"right, top", 2, 3, 0, 0, 18, 36, 30, 40},
      {"middle: the letters centred", 4, 0, 0, 0, 24, 37.5, 36, 41.5},
      {"turned a quarter", 0, 0, 0, 90, 7, 20, 11, 32},
      {"backward", 0, 0, 2, 0, -2, 19, 10, 23},
      {"aligned: between the points", 3, 0, 0, 0, 10, 20, 30, 40},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.what);
    dxfcomplete::TextPlacement text;
    text.insert = {10, 20, 0};
    text.align = {30, 40, 0};
    text.alignGiven = true;
    text.height = 3;
    text.characters = 4;
    text.horizontal = example.horizontal;
    text.vertical = example.vertical;
    text.flags = example.flags;
    text.rotation = example.rotation;
    Extents extents;
    dxfcomplete::AddText(extents, Ocs{}, text);
    if (example.horizontal == 3) {  // its corners stand around the line from 10,20 to 30,40
      EXPECT_LT(extents.Min().x, 10);
      EXPECT_GT(extents.Max().x, 30);
      EXPECT_LT(extents.Min().y, 20);
      EXPECT_GT(extents.Max().y, 40);
      continue;
    }
    ExpectBox(extents, example.x0, example.y0, example.x1, example.y1);
  }
}

TEST(Outline, MirroredTextRunsToTheWorldsLeft) {
  dxfcomplete::TextPlacement text;
  text.insert = {10, 0, 0};
  text.height = 1;
  text.characters = 2;
  Extents extents;
  dxfcomplete::AddText(extents, Ocs::Of({0, 0, -1}), text);
  ExpectBox(extents, -12, -1.0 / 3, -10, 1);
}

TEST(Outline, MarkerHalfSizeByScaleRotationAndExtrusion) {
  const Point plain = dxfcomplete::MarkerHalfSize(Ocs{}, 48, 48, 0);
  EXPECT_NEAR(48, plain.x, 1e-9);
  EXPECT_NEAR(48, plain.y, 1e-9);
  EXPECT_NEAR(0, plain.z, 1e-9);
  const Point turned = dxfcomplete::MarkerHalfSize(Ocs{}, 4, 2, 90);  // x scale now along y
  EXPECT_NEAR(2, turned.x, 1e-9);
  EXPECT_NEAR(4, turned.y, 1e-9);
  const Point upright = dxfcomplete::MarkerHalfSize(Ocs::Of({1, 0, 0}), 3, 3, 0);
  EXPECT_NEAR(0, upright.x, 1e-9);  // a marker standing in the world's y-z plane
  EXPECT_NEAR(3, upright.y, 1e-9);
  EXPECT_NEAR(3, upright.z, 1e-9);
}

TEST(Outline, BulgesDrawTheirArcs) {
  const struct {
    double bulge, x0, y0, x1, y1;
  } cases[] = {
      {1, 0, -5, 10, 0},  // a half circle to the right of 0,0 to 10,0 when counter-clockwise
      {-1, 0, 0, 10, 5},  // clockwise: to the left
      {0, 0, 0, 10, 0},   // straight: the vertices alone
      {0.41421356237, 0, -2.0710678, 10, 0},  // a quarter circle: its sagitta
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.bulge);
    Extents extents;
    extents.Add({0, 0, 0});
    extents.Add({10, 0, 0});
    dxfcomplete::AddBulge(extents, Ocs{}, {0, 0, 0}, {10, 0, 0}, example.bulge);
    ExpectBox(extents, example.x0, example.y0, example.x1, example.y1, 1e-6);
  }
}

}  // namespace
