// The collecting pass's two readers of groups: the section frame, and the entities' groups
// gathered entity by entity into a Survey.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxfcomplete/group_reader.h"
#include "dxfcomplete/survey.h"
#include "textio/error.h"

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

using Coordinates = std::array<std::array<double, 9>, 3>;  // x, y, z of the points 10 to 18

// The groups of one entity that the tables, the blocks or the extents need. A coordinate
// the entity does not give is 0, as readers take it.
struct Entity {
  Kind kind = Kind::kOther;
  Coordinates coordinates = {};
  unsigned points = 0;  // bit n: point 1n was given
  double real40 = 0, real41 = 1, real42 = 1, real44 = 0, real45 = 0, real50 = 0, real51 = 0;
  bool given42 = false;  // a VERTEX's bulge, 0 unless given
  int int70 = 0, int71 = 0, int72 = 0, int73 = 0, int74 = 0;
  Point extrusion{0, 0, 1};    // 210
  bool extruded = false;       // 210, 220 or 230 given
  bool paper = false;          // 67 1: in paper space, outside the drawing's extents
  bool followed = false;       // 66 1: attributes or vertices follow
  std::size_t characters = 0;  // of a TEXT's value, as drawn
  std::int64_t line = 0;       // of its group 0
  std::string layer = "0";
  std::string name;            // 2: the block an INSERT names, the tag of an ATTRIB
  std::string value;           // 1: an ATTRIB's value
  std::int64_t valueLine = 0;  // of an ATTRIB's last value (kept from the one before: none)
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

// Gathers the entities' groups into survey, Collect for each group, End after the last. Each
// entity is measured into the extents once the next begins (or Finish says it is whole).
class Collector {
 public:
  // name is how messages name the file.
  Collector(Survey& survey, std::string_view zTag, const std::string& name)
      : survey_(survey), zTag_(zTag), name_(name) {}
  // The entity begun last, complete.
  void Finish();
  // After the last group: the last entity, an open polyline and the markers waiting for
  // their block's radius.
  void End();
  // Begin at a group 0, Take for any other. An entity or a group of a later DXF release than
  // R12, or a real that is not a finite number where the entity's shape needs one, is a
  // run-time error naming its line.
  void Collect(const Group& group) {
    if (group.code == 0) {
      BeginAt(group);
    } else {
      if (group.code == 100) RefuseLaterRelease(group.line, "a subclass marker (group 100)");
      Take(group);
    }
  }
  // Forgets the entity being read, as if it had never begun: a cut-off left it part-made.
  void Drop();
  // Where the entity being read begins: its offset, its line and type; offset 0: none begun.
  std::uint64_t EntityOffset() const { return entityOffset_; }
  std::int64_t EntityLine() const { return entity_.line; }
  const std::string& EntityType() const { return entityType_; }

 private:
  void BeginAt(const Group& group);
  void Begin(std::string_view type, std::int64_t line);
  void Take(const Group& group);
  [[noreturn]] void RefuseLaterRelease(std::int64_t line, const std::string& what) const;
  void TakeReal(const Group& group, double& value, RecentReal* recent = nullptr);
  void TakeShapeGroup(const Group& group);
  void FinishInsert();
  void FinishAttrib();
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
  std::string_view zTag_;
  const std::string& name_;
  Entity entity_;
  InsertPlace insert_;
  PolylinePlace polyline_;
  std::vector<BlockMarkers> markers_;  // by the survey's blocks
  bool inEntity_ = false;
  std::uint64_t entityOffset_ = 0;
  std::string entityType_;
  RecentReal recent_[4];             // the x of INSERTs and ATTRIBs, 40, 41, 42
  RecentReal* recentX_ = nullptr;    // the entity's: recent_[0] or none
  std::size_t namesBefore_[3] = {};  // layers, linetypes, styles when the entity began
};

// The frame: sections and where the entities stand.
class Frame {
 public:
  Frame(Survey& survey, const std::string& name) : survey_(survey), name_(name) {}
  // Whether the group belongs to an entity.
  bool Take(const Group& group) {
    // Nearly every group is one inside an entity: no call for it. On the bench/dxfcomplete
    // sheet the collecting pass takes 177 ms, not 204.
    if (state_ == State::kEntities && group.code != 0) return true;
    return TakeFrameGroup(group);
  }
  bool InEntities() const { return state_ == State::kEntities; }
  bool AfterEntities() const { return state_ == State::kBetween && sawEndsec_; }
  bool Done() const { return state_ == State::kDone; }  // at EOF
  // After the last group: a file without a SECTION or an ENTITIES section is refused.
  void End() const;

 private:
  enum class State { kStart, kSectionName, kEntities, kBetween, kDone };
  bool TakeFrameGroup(const Group& group);
  [[noreturn]] void Refuse(const Group& group, const std::string& what) const {
    textio::Fail(name_ + " line " + std::to_string(group.line) + ": " + what);
  }
  Survey& survey_;
  const std::string& name_;
  State state_ = State::kStart;
  bool first_ = true;
  bool sawEntities_ = false;
  bool sawEndsec_ = false;
};

}  // namespace dxfcomplete
