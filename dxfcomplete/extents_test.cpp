// The extents of points, circles and arcs, an arc by the quadrants it sweeps.
#include "dxfcomplete/extents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using dxfcomplete::Extents;
using dxfcomplete::Point;

constexpr double kNaNIsElevation = std::numeric_limits<double>::quiet_NaN();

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
    extents.AddArc({0, 0, 0}, 1, arc.start, arc.end);
    EXPECT_NEAR(arc.x0, extents.Min().x, 1e-3) << arc.start << " to " << arc.end;
    EXPECT_NEAR(arc.y0, extents.Min().y, 1e-3) << arc.start << " to " << arc.end;
    EXPECT_NEAR(arc.x1, extents.Max().x, 1e-3) << arc.start << " to " << arc.end;
    EXPECT_NEAR(arc.y1, extents.Max().y, 1e-3) << arc.start << " to " << arc.end;
  }
}

TEST(Extents, PointsCirclesAndElevations) {
  Extents extents;
  extents.Add({10, 20, 0});
  extents.AddCircle({0, 0, 0}, 2);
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

// The corners exactly, the sign of a zero included.
std::string Corners(const Extents& extents) {
  std::string text;
  for (const Point& p : {extents.Min(), extents.Max()}) {
    for (double v : {p.x, p.y, p.z}) text += std::to_string(v) + (std::signbit(v) ? "- " : " ");
  }
  return text;
}

TEST(Extents, AddedExtentsGiveWhatTheirAdditionsInOrderGive) {
  // Elevations are points with no x or y; equal values differ in the sign of their zeros.
  const std::vector<std::vector<Point>> runs = {
      {{0, 0, 0}, {-0.0, -0.0, -0.0}, {1, -0.0, 2}},
      {{-0.0, 1, 0}, {0, 2, -0.0}, {kNaNIsElevation, 0, -0.0}, {kNaNIsElevation, 0, 0}},
      {{kNaNIsElevation, 0, 7}, {3, -2, 1}, {-0.0, 5, 9}},
      {{kNaNIsElevation, 0, -0.0}, {kNaNIsElevation, 0, 0}},
      {{kNaNIsElevation, 0, 2}, {kNaNIsElevation, 0, -1}, {4, 4, 4}, {-0.0, 0, 0}},
  };
  auto add = [](Extents& extents, const Point& p) {
    if (std::isnan(p.x)) {
      extents.AddElevation(p.z);
    } else {
      extents.Add(p);
    }
  };
  for (const auto& run : runs) {
    Extents whole;
    for (const Point& p : run) add(whole, p);
    for (std::size_t split = 0; split <= run.size(); ++split) {
      Extents first, second;
      for (std::size_t i = 0; i < run.size(); ++i) add(i < split ? first : second, run[i]);
      first.Add(second);
      EXPECT_EQ(Corners(whole), Corners(first)) << "split at " << split;
    }
  }
}

}  // namespace
