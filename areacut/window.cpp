// Window limits and the window and elevation tests of areacut.
#include "areacut/window.h"

#include <cmath>

namespace areacut {

bool WindowLimits::Contains(const PointView& point) const {
  return ContainsNorthing(point.north) && ContainsEasting(point.east);
}

WindowFinder::WindowFinder(double northPoint, double southPoint, double westPoint, double eastPoint)
    : sides_{{{northPoint}, {southPoint}, {westPoint}, {eastPoint}}} {}

bool WindowFinder::Wants(std::int16_t number) const {
  for (const Side& side : sides_) {
    if (!side.limit && number == side.pointNumber) return true;
  }
  return false;
}

void WindowFinder::Notice(const PointView& point) {
  // The first record of a side's number gives its limit; later records of that number change
  // nothing.
  const auto take = [&](Side& side, double limit) {
    if (!side.limit && point.number == side.pointNumber) side.limit = limit;
  };
  take(sides_[kNorth], std::floor(point.north) + 1);
  take(sides_[kSouth], std::floor(point.north) - 1);
  take(sides_[kEast], std::floor(point.east) + 1);
  take(sides_[kWest], std::floor(point.east) - 1);
}

WindowLimits WindowFinder::Limits() const {
  const auto limit = [](const Side& side) {
    return std::fabs(side.limit.value_or(side.pointNumber));
  };
  return {limit(sides_[kNorth]), limit(sides_[kSouth]), limit(sides_[kWest]), limit(sides_[kEast])};
}

bool PassesElevation(bool includeZero, double elevation) { return includeZero || elevation >= 1; }

}  // namespace areacut
