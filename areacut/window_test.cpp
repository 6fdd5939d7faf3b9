// Window limits from the four named points, the window test and the elevation test.
#include "areacut/window.h"

#include <gtest/gtest.h>

namespace areacut {
namespace {

// The cast narrows the number to 16 bits, so callers must stay within -32768 to 32767. Neither the
// finder nor the window test reads the elevation, so its default has no bearing on them.
PointView Point(int number, double north, double east, double elevation = 10) {
  PointView point;
  point.number = static_cast<std::int16_t>(number);
  point.north = north;
  point.east = east;
  point.elevation = elevation;
  return point;
}

// Feeds the points in the order listed, which matters because the first record of a number wins.
// The finder is taken by value, so each call works on its own state.
WindowLimits Find(WindowFinder finder, std::initializer_list<PointView> points) {
  for (const PointView& point : points) finder.Notice(point);
  return finder.Limits();
}

// Takes the limits in the order of the WindowFinder constructor: north, south, west, east. Exact
// comparison holds because a limit is a whole number after floor and one step, or the answer
// itself.
void ExpectLimits(double north, double south, double west, double east,
                  const WindowLimits& limits) {
  EXPECT_EQ(north, limits.north);
  EXPECT_EQ(south, limits.south);
  EXPECT_EQ(west, limits.west);
  EXPECT_EQ(east, limits.east);
}

TEST(WindowFinder, WidensTheNamedPointsCoordinates) {
  const WindowLimits limits =
      Find(WindowFinder(101, 102, 103, 104), {Point(104, 450, 300.1), Point(101, 500.25, 250),
                                              Point(103, 420, 200.5), Point(102, 400.75, 260)});
  ExpectLimits(501, 399, 199, 301, limits);
}

// Rounding up would leave north at 500; floor + 1 moves it to 501.
TEST(WindowFinder, WholeCoordinatesStillWiden) {
  ExpectLimits(501, 399, 199, 301,
               Find(WindowFinder(1, 2, 3, 4),
                    {Point(1, 500, 0), Point(2, 400, 0), Point(3, 0, 200), Point(4, 0, 300)}));
}

// If the repeats counted, north would become 901 and south 99.
TEST(WindowFinder, FirstOccurrenceOfANumberSetsTheLimit) {
  ExpectLimits(501, 399, 199, 301,
               Find(WindowFinder(1, 2, 3, 4),
                    {Point(1, 500.5, 0), Point(2, 400.5, 0), Point(3, 0, 200.5), Point(4, 0, 300.5),
                     Point(1, 900, 0), Point(2, 100, 0), Point(3, 0, 50), Point(4, 0, 900)}));
}

// Point 7 names both north and east: -0.5 gives -1 + 1 = 0, and -1.5 gives -2 + 1 = -1, returned
// as 1.
TEST(WindowFinder, LimitEqualToALaterPointNumberIsNotReplaced) {
  // Limits of 0 and 1, as a later point's number could be: points 1 and 0 leave them alone.
  ExpectLimits(
      0, 1, 0, 1,
      Find(WindowFinder(7, 8, 9, 7), {Point(7, -0.5, -1.5), Point(8, 0.5, 0), Point(9, 0, 1.5),
                                      Point(1, 900, 900), Point(0, 900, 900)}));
}

TEST(WindowFinder, AbsentNumberIsTheLimitItselfMadePositive) {
  ExpectLimits(5, 6, 7, 8, Find(WindowFinder(5, -6, 7, -8), {Point(1, 100, 100)}));
  // A fractional answer never equals a point number.
  ExpectLimits(1.5, 2, 3, 4, Find(WindowFinder(1.5, 2, 3, 4), {Point(1, 100, 100)}));
}

// The sign goes after widening: floor(-100.5) + 1 = -100, returned as 100.
TEST(WindowFinder, NegativeCoordinateChangesSign) {
  ExpectLimits(100, 0, 0, 0, Find(WindowFinder(1, 0, 0, 0), {Point(1, -100.5, 0)}));
}

TEST(WindowLimits, EveryLimitIsInside) {
  const WindowLimits window{501, 399, 199, 301};
  const struct {
    double north, east;
    bool inside;
  } cases[] = {
      {450, 250, true},       {501, 250, true},       {399, 250, true},
      {450, 199, true},       {450, 301, true},       {501, 301, true},
      {399, 199, true},       {501.0001, 250, false}, {398.9999, 250, false},
      {450, 198.9999, false}, {450, 301.0001, false}, {0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.north << " " << c.east);
    EXPECT_EQ(c.inside, window.Contains(Point(1, c.north, c.east)));
  }
}

// The threshold is compared without rounding, so 0.999999 still fails.
TEST(PassesElevation, BelowOneNeedsZeroElevationsIncluded) {
  const struct {
    double elevation;
    bool without, with;
  } cases[] = {
      {0, false, true},        {-0.0, false, true}, {0.5, false, true},
      {0.999999, false, true}, {-3, false, true},   {-0.5, false, true},
      {1, true, true},         {12.75, true, true}, {-1e300, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elevation);
    EXPECT_EQ(c.without, PassesElevation(false, c.elevation));
    EXPECT_EQ(c.with, PassesElevation(true, c.elevation));
  }
}

}  // namespace
}  // namespace areacut
