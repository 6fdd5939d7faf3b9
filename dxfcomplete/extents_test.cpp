// The extents of points, circles and arcs, an arc by the quadrants it sweeps.
#include "dxfcomplete/extents.h"

#include <gtest/gtest.h>

namespace {

using dxfcomplete::Extents;
using dxfcomplete::Point;

void ExpectBox(const Extents& extents, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(x0, extents.Min().x, 1e-9);
  EXPECT_NEAR(y0, extents.Min().y, 1e-9);
  EXPECT_NEAR(x1, extents.Max().x, 1e-9);
  EXPECT_NEAR(y1, extents.Max().y, 1e-9);
}

TEST(Extents, EmptyIsTheOrigin) {
  Extents extents;
  EXPECT_TRUE(extents.Empty());
  ExpectBox(extents, 0, 0, 0, 0);
}

TEST(Extents, ArcsTakeTheQuadrantsTheySweep) {
  const struct {
    double start, end, x0, y0, x1, y1;
  } cases[] = {
      {0, 90, 0, 0, 1, 1},  // a quarter: its two ends
      {80, 100, -0.173648177666930, 0.984807753012208, 0.173648177666930, 1},  // over the top
      {270, 90, 0, -1, 1, 1},                                                  // through 0 degrees
      {243.7, -76.2, -0.443071, -1, 0.238533, -0.896486},  // a negative end, through 270
      {30, 30, -1, -1, 1, 1},  // an arc to its own start is the whole circle
  };
  for (const auto& arc : cases) {
    Extents extents;
    extents.AddArc({}, {0, 0, 0}, 1, arc.start, arc.end);
    EXPECT_NEAR(arc.x0, extents.Min().x, 1e-3) << arc.start << " to " << arc.end;
    EXPECT_NEAR(arc.y0, extents.Min().y, 1e-3) << arc.start << " to " << arc.end;
    EXPECT_NEAR(arc.x1, extents.Max().x, 1e-3) << arc.start << " to " << arc.end;
    EXPECT_NEAR(arc.y1, extents.Max().y, 1e-3) << arc.start << " to " << arc.end;
  }
}

TEST(Extents, PointsCirclesAndElevations) {
  Extents extents;
  extents.Add({10, 20, 0});
  extents.AddCircle({}, {0, 0, 0}, 2);
  extents.AddElevation(101.5);
  ExpectBox(extents, -2, -2, 10, 20);
  EXPECT_EQ(0, extents.Min().z);
  EXPECT_EQ(101.5, extents.Max().z);
}

TEST(Extents, AnElevationBeforeAnyPointStandsAtTheOrigin) {
  Extents extents;
  extents.AddElevation(5);
  extents.Add({3, 4, 1});
  ExpectBox(extents, 0, 0, 3, 4);
  EXPECT_EQ(1, extents.Min().z);
  EXPECT_EQ(5, extents.Max().z);
}

}  // namespace
