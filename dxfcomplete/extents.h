// The box that holds a drawing's entities, as a reader zooms to it.
#pragma once

namespace dxfcomplete {

struct Point {
  double x = 0, y = 0, z = 0;
};

class Extents {
 public:
  void Add(const Point& point);
  // An arc of the circle about center, counter-clockwise from startDegrees to endDegrees: its
  // end points and the quadrant points it passes.
  void AddArc(const Point& center, double radius, double startDegrees, double endDegrees);
  void AddCircle(const Point& center, double radius);
  // The z range alone, for an elevation given apart from the point.
  void AddElevation(double z);
  bool Empty() const { return empty_; }
  // The corners; both the origin while nothing was added.
  Point Min() const { return empty_ ? Point{} : min_; }
  Point Max() const { return empty_ ? Point{} : max_; }

 private:
  bool empty_ = true;
  Point min_, max_;
};

}  // namespace dxfcomplete
