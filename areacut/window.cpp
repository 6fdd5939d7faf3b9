// Window limits and the window and elevation tests of areacut.
#include "areacut/window.h"

#include <cmath>

namespace areacut {

bool WindowLimits::Contains(const PointRecord& point) const {
  return ContainsNorthing(point.north) && ContainsEasting(point.east);
}

WindowFinder::WindowFinder(double northPoint, double southPoint, double westPoint, double eastPoint)
    : sides_{{{northPoint}, {southPoint}, {westPoint}, {eastPoint}}} {}

bool WindowFinder::Wants(std::int16_t number) const {
  for (const Side& side : sides_) {
    if (!side.found && number == side.value) return true;
  }
  return false;
}

void WindowFinder::Notice(const PointRecord& point) {
  // The found flag keeps the first occurrence: a stored negated limit may itself equal a later
  // point number (a south point at north 0.5 stores 1, one at north 1.5 stores 0), and
  // matching it again would take the limit from an unrelated point.
  const auto take = [&](Side& side, double limit) {
    if (!side.found && point.number == side.value) {
      side.value = -limit;
      side.found = true;
    }
  };
  take(sides_[kNorth], std::floor(point.north) + 1);
  take(sides_[kSouth], std::floor(point.north) - 1);
  take(sides_[kEast], std::floor(point.east) + 1);
  take(sides_[kWest], std::floor(point.east) - 1);
}

WindowLimits WindowFinder::Limits() const {
  return {std::fabs(sides_[kNorth].value), std::fabs(sides_[kSouth].value),
          std::fabs(sides_[kWest].value), std::fabs(sides_[kEast].value)};
}

bool PassesElevation(float includeZero, double elevation) {
  // The test starts from the flag, so a set flag passes every point, negative ones included.
  float test = includeZero;
  if (static_cast<double>(includeZero) + elevation >= 1) test = 1;
  return test == 1;
}

}  // namespace areacut
