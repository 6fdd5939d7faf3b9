// Extents: a point at a time, arcs by the quadrant points they sweep.
#include "dxfcomplete/extents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfcomplete {

// std::min and std::max keep the first of two equal values, so -0 and 0 come out in the
// order they were added, as the writing pass prints them.
void Extents::Add(const Point& point) {
  if (empty_) {
    min_ = max_ = point;
    empty_ = false;
    points_ = true;
    return;
  }
  if (!points_) {
    min_.x = max_.x = point.x;
    min_.y = max_.y = point.y;
    points_ = true;
  } else {
    min_.x = std::min(min_.x, point.x);
    min_.y = std::min(min_.y, point.y);
    max_.x = std::max(max_.x, point.x);
    max_.y = std::max(max_.y, point.y);
  }
  min_.z = std::min(min_.z, point.z);
  max_.z = std::max(max_.z, point.z);
}

void Extents::AddElevation(double z) {
  if (empty_) {
    min_.z = max_.z = z;
    empty_ = false;
    originFirst_ = true;
    return;
  }
  min_.z = std::min(min_.z, z);
  max_.z = std::max(max_.z, z);
}

Point Extents::Min() const {
  if (empty_) return {};
  if (!points_) return {0, 0, min_.z};
  if (!originFirst_) return min_;
  return {std::min(0.0, min_.x), std::min(0.0, min_.y), min_.z};
}

Point Extents::Max() const {
  if (empty_) return {};
  if (!points_) return {0, 0, max_.z};
  if (!originFirst_) return max_;
  return {std::max(0.0, max_.x), std::max(0.0, max_.y), max_.z};
}

void Extents::AddCircle(const Point& center, double radius) {
  Add({center.x - radius, center.y - radius, center.z});
  Add({center.x + radius, center.y + radius, center.z});
}

void Extents::AddArc(const Point& center, double radius, double startDegrees, double endDegrees) {
  auto onArc = [&](double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    Add({center.x + radius * std::cos(radians), center.y + radius * std::sin(radians), center.z});
  };
  const double start = std::fmod(std::fmod(startDegrees, 360) + 360, 360);
  double sweep = std::fmod(std::fmod(endDegrees, 360) + 360, 360) - start;
  if (sweep <= 0) sweep += 360;  // an arc from an angle to itself is the whole circle
  onArc(start);
  onArc(start + sweep);
  for (double quadrant = 0; quadrant < 720; quadrant += 90) {
    if (quadrant > start && quadrant < start + sweep) onArc(quadrant);
  }
}

}  // namespace dxfcomplete
