// The entities' groups gathered entity by entity into a Survey: names, blocks, extents, and
// where --z-from puts each INSERT's elevation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxfcomplete/group_reader.h"
#include "dxfcomplete/survey.h"

namespace dxfcomplete {

enum class Kind {
  kOther,
  kLine,
  kPoint,
  kCircle,
  kArc,
  kText,
  kSolid,  // and TRACE: four points in the entity's OCS
  kFace,   // 3DFACE: four points in the world
  kPolyline,
  kVertex,
  kSeqend,
  kInsert,
  kAttrib,
  kDimension
};

// The groups of one entity that the tables, the blocks or the extents need. A coordinate
// the entity does not give is 0, as readers take it.
struct Entity {
  Kind kind = Kind::kOther;
  std::array<std::array<double, 9>, 3> coordinates = {};  // x, y, z of the points 10 to 18
  unsigned points = 0;                                    // bit n: point 1n was given
  double real40 = 0, real41 = 1, real42 = 1, real44 = 0, real45 = 0, real50 = 0, real51 = 0;
  bool given42 = false;  // a VERTEX's bulge, 0 unless given
  int int70 = 0, int71 = 0, int72 = 0, int73 = 0, int74 = 0;
  Point extrusion{0, 0, 1};    // 210
  bool extruded = false;       // 210, 220 or 230 given
  bool paper = false;          // 67 1: in paper space, outside the drawing's extents
  bool followed = false;       // 66 1: attributes or vertices follow
  std::size_t characters = 0;  // of a TEXT's value, as drawn
  std::int64_t line = 0;       // of its group 0
  std::uint64_t offset = 0;    // of its group 0
  std::string layer = "0";     // 8, of a POLYLINE, an INSERT or an ATTRIB
  std::string name;            // 2: the block an INSERT names, the tag of an ATTRIB
  std::string value;           // 1: an ATTRIB's value
  std::int64_t valueLine = 0;  // of an ATTRIB's last value; 0: none
  std::string style;           // 7

  Point At(int index) const {
    return {coordinates[0][index], coordinates[1][index], coordinates[2][index]};
  }
  Ocs Plane() const { return extruded ? Ocs::Of(extrusion) : Ocs{}; }
};

// The INSERT whose ATTRIBs are being read.
struct InsertPlace {
  std::size_t block = 0;  // in the survey's blocks
  Point point;
  double xScale = 1, yScale = 1, rotation = 0;
  bool paper = false;
  std::size_t attribs = 0;  // read after it
};

// The POLYLINE whose VERTEXes are being read.
struct PolylinePlace {
  bool open = false;
  bool planar = true;  // a 2D polyline: vertices in its OCS at its elevation, with bulges
  bool closed = false;
  bool paper = false;
  Ocs ocs;
  double elevation = 0;
  bool started = false;  // first and last hold vertices
  Point first, last;
  double lastBulge = 0;
};

// Where an INSERT's point marker stands: its centre, and its half size for a radius of 1.
struct MarkerPlace {
  Point center, half;
};

// A block's point marker, measured once its radius is known: the radius follows the block's
// first attribute, which the ATTRIBs after an INSERT may only then define.
struct BlockMarkers {
  bool known = false;
  double radius = 0;
  std::vector<MarkerPlace> waiting;
};

// An INSERT with its ATTRIBs, held until they show its elevation: the places after each 20
// group, or where an entity has 30 groups, those groups, which the elevation takes.
struct HeldInsert {
  struct Place {
    std::uint64_t at;
    std::uint32_t replaced;
  };
  bool holding = false;
  int entities = 0;                 // read, the INSERT itself the first
  std::vector<Place> places;        // from entityPlaces on, the 20 groups' of the entity read
  std::vector<Place> replacements;  // the 30 groups of the entity being read
  std::size_t entityPlaces = 0;
  bool found = false;
  std::string value;
  std::int64_t valueLine = 0;
};

// Gathers the entities' groups into survey, Collect for each group, End after the last. Each
// entity is measured into the extents once the next begins (or Finish says it is whole).
class Collector {
 public:
  // name is how messages name the file; zTag empty: no elevations.
  Collector(Survey& survey, std::string_view zTag, const std::string& name);
  // Begin at a group 0, Take for any other. An entity or a group of a later DXF release than
  // R12, or a real that is not a finite number where the entity's shape needs one, is a
  // run-time error naming its line.
  void Collect(const Group& group) {
    if (group.code == 0) return BeginAt(group);
    Take(group);
  }
  // At a cut-off: the entity begun last, whole (Finish) or forgotten as if it had never begun,
  // being part-made (Drop); and the INSERT held, with the places of its whole entities.
  void Finish();
  void Drop();
  // After the last group: the last entity, an open polyline, the markers waiting for their
  // block's radius, the INSERT held.
  void End();
  // The entity being read; its offset 0: none begun.
  const Entity& Current() const { return entity_; }

 private:
  void BeginAt(const Group& group);
  void FinishEntity();
  void Take(const Group& group);
  [[noreturn]] void RefuseLaterRelease(std::int64_t line, const std::string& what) const;
  void TakeReal(const Group& group, double& value, RecentReal* recent = nullptr);
  void TakeShapeGroup(const Group& group);
  void FinishInsert();
  void FinishAttrib();
  // The elevations: each entity's places, and each INSERT's once its ATTRIBs end.
  void HoldAt(Kind kind);
  void PlaceAt(const Group& group);
  void FinishHeldEntity();
  void ReleaseHeld();
  // The measuring: the entity's shape into the survey's extents.
  void Measure();
  void MeasureText();
  void RefuseOverflow() const;
  void MeasureVertex();
  void StartPolyline();
  void EndPolyline();
  void MeasureInsert();
  void AddMarker(BlockMarkers& markers, const MarkerPlace& place);
  // The waiting markers of each block whose radius is known; at the last, of every block.
  void PlaceMarkers(bool last = false);

  Survey& survey_;
  std::string zTag_;  // upper case
  const std::string& name_;
  Entity entity_;
  bool inEntity_ = false;
  std::size_t namesBefore_[3] = {};  // layers, linetypes, styles when the entity began
  RecentReal recent_[4];             // the x of INSERTs and ATTRIBs, 40, 41, 42
  RecentReal* recentX_ = nullptr;    // the entity's: recent_[0] or none
  InsertPlace insert_;
  PolylinePlace polyline_;
  std::vector<BlockMarkers> markers_;  // by the survey's blocks
  HeldInsert held_;
  int withoutTag_ = 0;  // INSERTs without an ATTRIB of the tag
};

}  // namespace dxfcomplete
