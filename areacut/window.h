// The window of areacut: limits taken from four named points, and the test of each point.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "formats/point_line.h"

namespace areacut {

using formats::Coordinates;
using formats::CutPointRecord;
using formats::PointView;

struct WindowLimits {
  double north = 0;
  double south = 0;
  double west = 0;
  double east = 0;

  // Inside when south <= north coordinate <= north and west <= east coordinate <= east.
  bool Contains(const PointView& point) const;
  // The two halves of the test, for a pass that reads the east coordinate only when the north
  // one is inside.
  bool ContainsNorthing(double coordinate) const {
    return coordinate <= north && coordinate >= south;
  }
  bool ContainsEasting(double coordinate) const { return coordinate <= east && coordinate >= west; }
};

// The first pass: the four answered point numbers become limits, each from the first record
// carrying that number, widened to floor + 1 to the north and east and floor - 1 to the south
// and west. A number not in the file is taken as the limit itself. Limits are never negative:
// a negative one changes sign.
class WindowFinder {
 public:
  WindowFinder(double northPoint, double southPoint, double westPoint, double eastPoint);
  // Whether Notice would take anything from a record of this number.
  bool Wants(std::int16_t number) const;
  void Notice(const PointView& point);
  WindowLimits Limits() const;

 private:
  struct Side {
    double pointNumber;  // as answered
    std::optional<double> limit = std::nullopt;
  };
  enum { kNorth, kSouth, kWest, kEast };
  std::array<Side, 4> sides_;
};

// With zero elevations included every point passes, negative ones too; without, only points of
// elevation 1 or more.
bool PassesElevation(bool includeZero, double elevation);

}  // namespace areacut
