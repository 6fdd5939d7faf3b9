// Extents: a point at a time, arcs by the points where they turn; the arbitrary axis algorithm.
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

Point Extents::Corner(const Point& corner, bool low) const {
  if (empty_) return {};
  if (!points_) return {0, 0, corner.z};
  if (!originFirst_) return corner;
  auto withOrigin = [low](double v) { return low ? std::min(0.0, v) : std::max(0.0, v); };
  return {withOrigin(corner.x), withOrigin(corner.y), corner.z};
}

Ocs Ocs::Of(const Point& extrusion) {
  const double length = std::hypot(extrusion.x, extrusion.y, extrusion.z);
  Ocs ocs;
  if (!(length > 0) || !std::isfinite(length)) return ocs;
  const Point n{extrusion.x / length, extrusion.y / length, extrusion.z / length};
  if (n.x == 0 && n.y == 0 && n.z == 1) return ocs;
  auto cross = [](const Point& a, const Point& b) {
    return Point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  auto unit = [](const Point& a) {
    const double l = std::hypot(a.x, a.y, a.z);
    return Point{a.x / l, a.y / l, a.z / l};
  };
  // The arbitrary axis algorithm: an extrusion near the world z takes its x axis from the
  // world y, any other from the world z.
  constexpr double kNear = 1.0 / 64;
  const Point x =
      std::abs(n.x) < kNear && std::abs(n.y) < kNear ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n);
  ocs.zAxis = n;
  ocs.xAxis = unit(x);
  ocs.yAxis = unit(cross(n, ocs.xAxis));
  ocs.world = false;
  return ocs;
}

Point Ocs::ToWorld(const Point& p) const {
  return {p.x * xAxis.x + p.y * yAxis.x + p.z * zAxis.x,
          p.x * xAxis.y + p.y * yAxis.y + p.z * zAxis.y,
          p.x * xAxis.z + p.y * yAxis.z + p.z * zAxis.z};
}

bool Extents::Finite() const {
  const Point low = Min(), high = Max();
  return std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(low.z) &&
         std::isfinite(high.x) && std::isfinite(high.y) && std::isfinite(high.z);
}

void Extents::AddCircle(const Ocs& ocs, const Point& center, double radius) {
  if (ocs.world) {
    Add({center.x - radius, center.y - radius, center.z});
    Add({center.x + radius, center.y + radius, center.z});
    return;
  }
  // A tilted circle reaches, along each world axis, its radius times the sine of the angle
  // between that axis and the extrusion.
  const Point c = ocs.ToWorld(center);
  const Point half{std::abs(radius) * std::hypot(ocs.xAxis.x, ocs.yAxis.x),
                   std::abs(radius) * std::hypot(ocs.xAxis.y, ocs.yAxis.y),
                   std::abs(radius) * std::hypot(ocs.xAxis.z, ocs.yAxis.z)};
  Add({c.x - half.x, c.y - half.y, c.z - half.z});
  Add({c.x + half.x, c.y + half.y, c.z + half.z});
}

void Extents::AddArc(const Ocs& ocs, const Point& center, double radius, double startDegrees,
                     double endDegrees) {
  auto onArc = [&](double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    Add(ocs,
        {center.x + radius * std::cos(radians), center.y + radius * std::sin(radians), center.z});
  };
  const double start = std::fmod(std::fmod(startDegrees, 360) + 360, 360);
  double sweep = std::fmod(std::fmod(endDegrees, 360) + 360, 360) - start;
  if (sweep <= 0) sweep += 360;  // an arc from an angle to itself is the whole circle
  onArc(start);
  onArc(start + sweep);
  if (ocs.world) {  // the quadrants
    for (double quadrant = 0; quadrant < 720; quadrant += 90) {
      if (quadrant > start && quadrant < start + sweep) onArc(quadrant);
    }
    return;
  }
  // Where the arc turns along each world axis.
  for (const auto& [ax, ay] : {std::pair{ocs.xAxis.x, ocs.yAxis.x},
                               {ocs.xAxis.y, ocs.yAxis.y},
                               {ocs.xAxis.z, ocs.yAxis.z}}) {
    if (ax == 0 && ay == 0) continue;  // constant along this axis
    const double turn = std::atan2(ay, ax) * 180 / std::numbers::pi;
    for (double at = turn; at < turn + 1080; at += 180) {
      if (at > start && at < start + sweep) onArc(at);
    }
  }
}

}  // namespace dxfcomplete
