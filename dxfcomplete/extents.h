// The box that holds a drawing's entities, as a reader zooms to it, and the object coordinate
// system (OCS) that circles, arcs, text, inserts, solids and 2D polylines are given in.
#pragma once

namespace dxfcomplete {

struct Point {
  double x = 0, y = 0, z = 0;
};

// An entity's OCS: its axes in world coordinates, from its extrusion (210/220/230) by the
// arbitrary axis algorithm. The default, extrusion 0,0,1, is the world itself.
struct Ocs {
  Point xAxis{1, 0, 0}, yAxis{0, 1, 0}, zAxis{0, 0, 1};
  bool world = true;
  // The OCS of extrusion; a zero or non-finite extrusion is taken as 0,0,1, as readers do.
  static Ocs Of(const Point& extrusion);
  Point ToWorld(const Point& point) const;
};

class Extents {
 public:
  void Add(const Point& point);
  // point given in ocs.
  void Add(const Ocs& ocs, const Point& point) { Add(ocs.world ? point : ocs.ToWorld(point)); }
  // An arc of the circle about center in the plane of ocs, counter-clockwise (looking down
  // the extrusion) from startDegrees to endDegrees: its end points and the points where it
  // turns in x, y or z.
  void AddArc(const Ocs& ocs, const Point& center, double radius, double startDegrees,
              double endDegrees);
  void AddCircle(const Ocs& ocs, const Point& center, double radius);
  // The z range alone, for an elevation given apart from the point.
  void AddElevation(double z);
  // Whether every bound is a finite number.
  bool Finite() const;
  // The corners; both the origin while nothing was added.
  Point Min() const { return Corner(min_, true); }
  Point Max() const { return Corner(max_, false); }

 private:
  Point Corner(const Point& corner, bool low) const;
  bool empty_ = true;
  // An elevation added first stands at the origin, so that x and y start from 0.
  bool originFirst_ = false;
  bool points_ = false;  // whether min_ and max_ hold x and y of points
  Point min_, max_;      // x and y of the points; z of the points and elevations
};

}  // namespace dxfcomplete
