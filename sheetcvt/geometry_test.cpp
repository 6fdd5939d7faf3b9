/*
 * Checks the three geometry functions with literal numbers and no shared state. Exact comparisons
 * stand where the result must match to the last bit, tolerances where the offset or rounding
 * shows. One test feeds PolarPoint's result to BearingDistance, so both must keep the same azimuth
 * convention.
 */
#include "sheetcvt/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sheetcvt {
namespace {

TEST(BearingDistance, CoincidentPointsPointNorthEastByTheOffset) {
  const Bearing b = BearingDistance(10, 20, 10, 20);
  EXPECT_DOUBLE_EQ(kPi / 4, b.azimuth);
  // Both differences are 1e-14, so the distance is sqrt(2) x 1e-14, not 0.
  EXPECT_NEAR(1.414e-14, b.distance, 1e-17);
}

TEST(BearingDistance, AxisDirectionsLieJustInsideTheirQuadrants) {
  const Bearing east = BearingDistance(0, 0, 0, 10);
  // The northing difference is 1e-14 instead of 0, which turns the azimuth by 1e-14 / 10 = 1e-15,
  // still visible in a double near pi/2.
  EXPECT_LT(east.azimuth, kHalfPi);
  EXPECT_NEAR(kHalfPi, east.azimuth, 1e-14);
  const Bearing west = BearingDistance(0, 0, 0, -10);
  EXPECT_GT(west.azimuth, 3 * kHalfPi);
  EXPECT_NEAR(3 * kHalfPi, west.azimuth, 1e-14);
  const Bearing north = BearingDistance(0, 0, 10, 0);
  EXPECT_NEAR(1e-15, north.azimuth, 1e-20);
  const Bearing south = BearingDistance(0, 0, -10, 0);
  EXPECT_LT(south.azimuth, kPi);
  EXPECT_NEAR(kPi, south.azimuth, 1e-14);
  EXPECT_NEAR(10, south.distance, 1e-12);
}

// A difference of exactly -1e-14 cancels the offset: no zero divisor, the exact axis direction.
TEST(BearingDistance, DifferenceCancelledByTheOffsetGivesTheAxisAzimuth) {
  struct Case {
    double n2, e2, azimuth;
  } cases[] = {
      {-1e-14, 5, kHalfPi}, {-1e-14, -5, 3 * kHalfPi}, {5, -1e-14, 0},
      {-5, -1e-14, kPi},    {-1e-14, -1e-14, 0},
  };
  for (const Case& c : cases) {
    const Bearing b = BearingDistance(0, 0, c.n2, c.e2);
    EXPECT_EQ(c.azimuth, b.azimuth) << c.n2 << " " << c.e2;
    EXPECT_TRUE(std::isfinite(b.distance));
  }
}

TEST(PolarPoint, CosineGoesWithTheNorthing) {
  const SurveyPoint north = PolarPoint(100, 200, 0, 5);
  EXPECT_EQ(105, north.north);
  EXPECT_EQ(200, north.east);
  const SurveyPoint east = PolarPoint(100, 200, kHalfPi, 5);
  // The cosine of the rounded kHalfPi is about 6e-17, not 0, hence the tolerance.
  EXPECT_NEAR(100, east.north, 1e-12);
  EXPECT_EQ(205, east.east);
  const SurveyPoint back = PolarPoint(100, 200, kHalfPi, -5);
  EXPECT_EQ(195, back.east);
}

TEST(PolarPoint, BearingDistanceGivesTheAzimuthAndDistanceBack) {
  // One azimuth from each quadrant, so a wrong quadrant choice cannot pass.
  for (double azimuth : {0.3, 1.9, 3.5, 5.9}) {
    const SurveyPoint p = PolarPoint(5000, 3000, azimuth, 250);
    const Bearing b = BearingDistance(5000, 3000, p.north, p.east);
    EXPECT_NEAR(azimuth, b.azimuth, 1e-12);
    EXPECT_NEAR(250, b.distance, 1e-9);
  }
}

TEST(GroundSize, FeetMultiplyMetersDivideByAHundredFirst) {
  // 0.1f is about 1.5e-9 above 0.1; times 50 that stays within 1e-6.
  EXPECT_NEAR(5, GroundSize({50, true}, 0.1f), 1e-6);
  EXPECT_NEAR(0.05, GroundSize({50, false}, 0.1f), 1e-8);
  // Exact equality pins the widening to double before the arithmetic and, in meters, the division
  // before the multiplication.
  EXPECT_EQ(static_cast<double>(0.1f) * 50, GroundSize({50, true}, 0.1f));
  EXPECT_EQ(static_cast<double>(0.1f) / 100 * 50, GroundSize({50, false}, 0.1f));
  EXPECT_EQ(0, GroundSize({0, true}, 0.1f));
}

}  // namespace
}  // namespace sheetcvt
