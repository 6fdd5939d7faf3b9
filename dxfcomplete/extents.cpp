// Extents: a point at a time, arcs by the quadrant points they sweep.
#include "dxfcomplete/extents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfcomplete {

void Extents::Add(const Point& point) {
  if (empty_) {
    min_ = max_ = point;
    empty_ = false;
    return;
  }
  min_ = {std::min(min_.x, point.x), std::min(min_.y, point.y), std::min(min_.z, point.z)};
  max_ = {std::max(max_.x, point.x), std::max(max_.y, point.y), std::max(max_.z, point.z)};
}

void Extents::AddElevation(double z) {
  if (empty_) return Add({0, 0, z});
  min_.z = std::min(min_.z, z);
  max_.z = std::max(max_.z, z);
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
