// How a reader draws text, a point marker's insert and a polyline's bulge, measured into
// Extents: what the entity's points alone do not enclose.
#pragma once

#include <cstddef>
#include <string_view>

#include "dxfcomplete/extents.h"

namespace dxfcomplete {

// A TEXT or ATTRIB as its groups give it. Readers draw it in a font of their own, so its
// size is an estimate: each character as wide as the text is high (times the width factor,
// as the letters and spaces of the txt font that STANDARD names are), from a third of the
// height below the baseline (descenders) to the height above it.
struct TextPlacement {
  Point insert;  // 10
  Point align;   // 11, the point of every alignment but left and baseline
  bool alignGiven = false;
  double height = 0;       // 40
  double widthFactor = 1;  // 41
  double rotation = 0;     // 50, degrees
  double oblique = 0;      // 51, degrees
  int flags = 0;           // 71: 2 backward, 4 upside down
  int horizontal = 0;      // 72: left, center, right, aligned, middle, fit
  int vertical = 0;        // 73 (74 of an ATTRIB): baseline, bottom, middle, top
  std::size_t characters = 0;
};

// The characters a reader draws for a text's value: a control code such as %%d (degree) or
// %%123 one character, %%u and %%o (underline and overline on or off) none, \U+00B0 one.
std::size_t CountTextCharacters(std::string_view value);

void AddText(Extents& extents, const Ocs& ocs, const TextPlacement& text);

// The half size, along each world axis, of a circle of radius 1 in block units drawn by an
// INSERT of those scales and rotation (degrees) in ocs: the point marker's circle encloses
// all of the marker, and scaled by its radius it is the insert's extent about its point.
Point MarkerHalfSize(const Ocs& ocs, double xScale, double yScale, double rotation);

// The arc that a 2D polyline's vertex of bulge draws from from to to (in ocs): the bulge is
// the tangent of a quarter of the arc's angle, negative clockwise. A bulge of 0 draws a
// straight segment, whose ends are the vertices themselves.
void AddBulge(Extents& extents, const Ocs& ocs, const Point& from, const Point& to, double bulge);

}  // namespace dxfcomplete
