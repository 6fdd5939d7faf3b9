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
  Point Min() const;
  Point Max() const;

 private:
  bool empty_ = true;
  // An elevation added first stands at the origin, so that x and y start from 0.
  bool originFirst_ = false;
  bool points_ = false;  // whether min_ and max_ hold x and y of points
  Point min_, max_;      // x and y of the points; z of the points and elevations
};

}  // namespace dxfcomplete
