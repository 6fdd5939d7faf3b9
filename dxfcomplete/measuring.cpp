// The collector's measuring: each whole entity as a reader draws it, into the survey's extents;
// inserts by their block's point marker once its radius is known, polylines vertex by vertex.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dxfcomplete/blocks.h"
#include "dxfcomplete/collector.h"
#include "dxfcomplete/outline.h"
#include "textio/error.h"

namespace dxfcomplete {

// The measuring: each entity as a reader draws it, in the world, model space only.
void Collector::Measure() {
  Entity& e = entity_;
  if (e.kind == Kind::kVertex) return MeasureVertex();
  if (e.kind == Kind::kPolyline) return StartPolyline();
  if (e.kind == Kind::kSeqend) return EndPolyline();
  if (e.paper) return;
  Extents& extents = survey_.extents;
  switch (e.kind) {
    case Kind::kLine:  // both ends, a missing one at the origin
      extents.Add(e.At(0));
      extents.Add(e.At(1));
      break;
    case Kind::kPoint:
      extents.Add(e.At(0));
      break;
    case Kind::kCircle:
      extents.AddCircle(e.Plane(), e.At(0), e.real40);
      return RefuseOverflow();
    case Kind::kArc:
      extents.AddArc(e.Plane(), e.At(0), e.real40, e.real50, e.real51);
      return RefuseOverflow();
    case Kind::kText:  // of finite size unless beyond all: End sees to that
    case Kind::kAttrib:
      return MeasureText();
    case Kind::kInsert:
      return MeasureInsert();
    case Kind::kSolid:
    case Kind::kFace: {
      // Three points, or four: a fourth left out is the third. A solid's points stand at the
      // elevation of its first.
      const Ocs ocs = e.kind == Kind::kSolid ? e.Plane() : Ocs{};
      for (int index = 0; index < 4; ++index) {
        if (index == 3 && !(e.points & 8)) break;
        Point point = e.At(index);
        if (e.kind == Kind::kSolid) point.z = e.coordinates[2][0];
        extents.Add(ocs, point);
      }
      break;
    }
    default:  // any other entity by the points it gives
      for (int index = 0; index < 9; ++index) {
        if (e.points & (1u << index)) extents.Add(e.At(index));
      }
      break;
  }
}

// Finite values whose shape reaches past the largest number (a radius of 1e308 about 1e308).
void Collector::RefuseOverflow() const {
  if (survey_.extents.Finite()) return;
  textio::Fail(name_ + " line " + std::to_string(entity_.line) +
               ": the entity reaches beyond the numbers a drawing can hold");
}

void Collector::MeasureText() {
  const Entity& e = entity_;
  TextPlacement text;
  text.insert = e.At(0);
  text.align = e.At(1);
  text.alignGiven = (e.points & 2) != 0;
  text.height = e.real40;
  text.widthFactor = e.real41;
  text.rotation = e.real50;
  text.oblique = e.real51;
  text.flags = e.int71;
  text.horizontal = e.int72;
  text.vertical = e.kind == Kind::kAttrib ? e.int74 : e.int73;
  text.characters = e.characters;
  const Ocs ocs = e.Plane();
  // A text that draws nothing, or of no height (the style's, which is none), by its point.
  if (text.characters == 0 || text.height == 0) return survey_.extents.Add(ocs, text.insert);
  AddText(survey_.extents, ocs, text);
}

void Collector::MeasureInsert() {
  const Entity& e = entity_;
  const Ocs ocs = e.Plane();
  MarkerPlace place;
  place.half = MarkerHalfSize(ocs, e.real41, e.real42, e.real50);
  // An array of inserts (columns 70, rows 71, spaced by 44 and 45 along the rotated axes)
  // reaches as far as its corner copies.
  const int columns = std::max(e.int70, 1), rows = std::max(e.int71, 1);
  const double c = std::cos(e.real50 * std::numbers::pi / 180);
  const double s = std::sin(e.real50 * std::numbers::pi / 180);
  BlockMarkers& markers = markers_[insert_.block];
  for (const int column : {0, columns - 1}) {
    for (const int row : {0, rows - 1}) {
      const double dx = column * e.real44, dy = row * e.real45;
      Point at = e.At(0);
      if (column != 0 || row != 0) at = {at.x + dx * c - dy * s, at.y + dx * s + dy * c, at.z};
      place.center = ocs.world ? at : ocs.ToWorld(at);
      AddMarker(markers, place);
      if (rows == 1) break;
    }
    if (columns == 1) break;
  }
}

void Collector::AddMarker(BlockMarkers& markers, const MarkerPlace& place) {
  if (!markers.known) return markers.waiting.push_back(place);
  const double r = markers.radius;
  const Point& c = place.center;
  const Point& h = place.half;
  survey_.extents.Add({c.x - h.x * r, c.y - h.y * r, c.z - h.z * r});
  survey_.extents.Add({c.x + h.x * r, c.y + h.y * r, c.z + h.z * r});
}

void Collector::PlaceMarkers(bool last) {
  for (std::size_t index = 0; index < markers_.size(); ++index) {
    BlockMarkers& markers = markers_[index];
    if (markers.known || (!last && survey_.blocks[index].attributes.empty())) continue;
    markers.known = true;
    markers.radius = MarkerRadius(survey_.blocks[index]);
    for (const MarkerPlace& place : markers.waiting) AddMarker(markers, place);
    markers.waiting = {};
  }
}

void Collector::StartPolyline() {
  EndPolyline();
  const Entity& e = entity_;
  polyline_ = {};
  polyline_.open = true;
  // 8 a 3D polyline, 16 a mesh, 64 a polyface mesh: their vertices stand in the world.
  polyline_.planar = (e.int70 & (8 | 16 | 64)) == 0;
  polyline_.closed = (e.int70 & 1) != 0;
  polyline_.paper = e.paper;
  polyline_.ocs = e.Plane();
  polyline_.elevation = e.coordinates[2][0];
}

void Collector::MeasureVertex() {
  const Entity& e = entity_;
  PolylinePlace& p = polyline_;
  if (!p.open) {  // a VERTEX of no POLYLINE: by its point
    if (!e.paper) survey_.extents.Add(e.At(0));
    return;
  }
  // A polyface mesh's face record (128 without 64) names vertices; its point is none.
  if ((e.int70 & 128) && !(e.int70 & 64)) return;
  if (p.paper || e.paper) return;
  if (!p.planar) return survey_.extents.Add(e.At(0));
  const Point point{e.coordinates[0][0], e.coordinates[1][0], p.elevation};
  survey_.extents.Add(p.ocs, point);
  if (p.started && p.lastBulge != 0) AddBulge(survey_.extents, p.ocs, p.last, point, p.lastBulge);
  if (!p.started) p.first = point;
  p.started = true;
  p.last = point;
  p.lastBulge = e.given42 ? e.real42 : 0;
}

void Collector::EndPolyline() {
  PolylinePlace& p = polyline_;
  if (p.open && p.planar && p.closed && p.started) {
    AddBulge(survey_.extents, p.ocs, p.last, p.first, p.lastBulge);
  }
  p.open = false;
}

}  // namespace dxfcomplete
