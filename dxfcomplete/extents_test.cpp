// The extents of points, circles and arcs, an arc by the points where it turns, and the OCS.
#include "dxfcomplete/extents.h"

#include <gtest/gtest.h>

#include "dxfcomplete/expect_box.h"

namespace {

using dxfcomplete::ExpectBox;
using dxfcomplete::Extents;
using dxfcomplete::Point;

TEST(Extents, EmptyIsTheOrigin) {
  Extents extents;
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

TEST(Extents, TheArbitraryAxisAlgorithm) {
  using dxfcomplete::Ocs;
  EXPECT_TRUE(Ocs::Of({0, 0, 1}).world);
  EXPECT_TRUE(Ocs::Of({0, 0, 0}).world);  // no extrusion: the world, as readers take it
  EXPECT_TRUE(Ocs::Of({0, 0, 5}).world);
  const Point mirrored = Ocs::Of({0, 0, -1}).ToWorld({3, 4, 5});
  EXPECT_NEAR(-3, mirrored.x, 1e-12);  // x turned over, y kept, z below
  EXPECT_NEAR(4, mirrored.y, 1e-12);
  EXPECT_NEAR(-5, mirrored.z, 1e-12);
  const Point standing = Ocs::Of({1, 0, 0}).ToWorld({3, 4, 5});  // x from the world's z
  EXPECT_NEAR(5, standing.x, 1e-12);
  EXPECT_NEAR(3, standing.y, 1e-12);
  EXPECT_NEAR(4, standing.z, 1e-12);
}

TEST(Extents, CirclesAndArcsInTheirOcs) {
  using dxfcomplete::Ocs;
  Extents mirroredArc;  // 0 to 90 degrees, mirrored: from -1,0 to 0,1 in the world
  mirroredArc.AddArc(Ocs::Of({0, 0, -1}), {0, 0, 0}, 1, 0, 90);
  ExpectBox(mirroredArc, -1, 0, 0, 1);
  Extents tilted;  // a circle about the world's x axis, seen edge on from above
  tilted.AddCircle(Ocs::Of({1, 0, 0}), {0, 0, 10}, 2);
  ExpectBox(tilted, 10, -2, 10, 2);
  EXPECT_NEAR(-2, tilted.Min().z, 1e-12);
  EXPECT_NEAR(2, tilted.Max().z, 1e-12);
  Extents tiltedArc;  // its upper half, from 0 to 180 degrees: z from 0 to 2
  tiltedArc.AddArc(Ocs::Of({1, 0, 0}), {0, 0, 10}, 2, 0, 180);
  EXPECT_NEAR(0, tiltedArc.Min().z, 1e-12);
  EXPECT_NEAR(2, tiltedArc.Max().z, 1e-12);
  EXPECT_NEAR(-2, tiltedArc.Min().y, 1e-12);
  EXPECT_NEAR(2, tiltedArc.Max().y, 1e-12);
}

}  // namespace
