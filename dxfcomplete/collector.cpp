// The entities, group by group: each entity's groups gathered until the next entity begins
// (measuring.cpp measures it then), and the places of the elevations.
#include "dxfcomplete/collector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dxfcomplete/outline.h"
#include "textio/error.h"
#include "textio/failure_detail.h"
#include "textio/text_operations.h"

namespace dxfcomplete {
namespace {

Kind KindOf(std::string_view type) {
  if (type == "VERTEX") return Kind::kVertex;  // the commonest first
  if (type == "TEXT") return Kind::kText;
  if (type == "LINE") return Kind::kLine;
  if (type == "ARC") return Kind::kArc;
  if (type == "CIRCLE") return Kind::kCircle;
  if (type == "POLYLINE") return Kind::kPolyline;
  if (type == "POINT") return Kind::kPoint;
  if (type == "SOLID" || type == "TRACE") return Kind::kSolid;
  if (type == "3DFACE") return Kind::kFace;
  if (type == "SEQEND") return Kind::kSeqend;
  if (type == "INSERT") return Kind::kInsert;
  if (type == "ATTRIB") return Kind::kAttrib;
  if (type == "DIMENSION") return Kind::kDimension;
  return Kind::kOther;
}

// Entities that R12 does not know, which a reader of an R12 drawing misreads or drops.
bool IsLaterEntity(std::string_view type) {
  static constexpr std::string_view kLater[] = {
      "LWPOLYLINE",  "MTEXT",       "SPLINE",      "ELLIPSE",        "HATCH",
      "RAY",         "XLINE",       "LEADER",      "MLINE",          "MULTILEADER",
      "MLEADER",     "3DSOLID",     "REGION",      "BODY",           "TOLERANCE",
      "IMAGE",       "WIPEOUT",     "MESH",        "HELIX",          "SURFACE",
      "OLE2FRAME",   "ACAD_TABLE",  "SHAPE2",      "ARCALIGNEDTEXT", "ACAD_PROXY_ENTITY",
      "PDFUNDERLAY", "DWFUNDERLAY", "DGNUNDERLAY", "ARC_DIMENSION",  "LIGHT",
      "SUN",         "POINTCLOUD"};
  return std::find(std::begin(kLater), std::end(kLater), type) != std::end(kLater);
}

// Adds to block the definition that attrib, of the INSERT at insert, gives its tag, unless the
// block defines that tag already.
void DefineAttribute(BlockUse& block, const Entity& attrib, InsertPlace& insert) {
  // A block's INSERTs mostly carry its tags in one order: the tag at this ATTRIB's place is
  // looked at first.
  const std::size_t place = insert.attribs++;
  if (place < block.attributes.size() && block.attributes[place].tag == attrib.name) return;
  for (const AttributeDefinition& known : block.attributes) {
    if (textio::EqualIgnoringCase(known.tag, attrib.name)) return;
  }
  // Into block units: the offset from the insertion point turned back by the INSERT's rotation
  // and divided by its scale.
  const double radians = -insert.rotation * std::numbers::pi / 180;
  const double dx = attrib.coordinates[0][0] - insert.point.x;
  const double dy = attrib.coordinates[1][0] - insert.point.y;
  const double xScale = insert.xScale != 0 ? insert.xScale : 1;
  const double yScale = insert.yScale != 0 ? insert.yScale : 1;
  AttributeDefinition definition;
  definition.tag = attrib.name;
  definition.layer = attrib.layer;
  definition.style = attrib.style;
  definition.position = {(dx * std::cos(radians) - dy * std::sin(radians)) / xScale,
                         (dx * std::sin(radians) + dy * std::cos(radians)) / yScale, 0};
  definition.height = attrib.real40 / std::abs(yScale);
  definition.rotation = attrib.real50 - insert.rotation;
  block.attributes.push_back(std::move(definition));
}

}  // namespace

Collector::Collector(Survey& survey, std::string_view zTag, const std::string& name)
    : survey_(survey), zTag_(textio::UpperCase(zTag)), name_(name) {}

void Collector::BeginAt(const Group& group) {
  FinishEntity();
  Entity& e = entity_;
  e.kind = KindOf(group.value);
  if (e.kind == Kind::kOther && IsLaterEntity(group.value)) {
    RefuseLaterRelease(group.line, "the entity " + textio::Printable(group.value));
  }
  e.line = group.line;
  e.offset = group.offset;
  // An ATTRIB mostly stands at its INSERT's x: on the bench/dxfcomplete points, half of the x
  // values are the one before.
  recentX_ = e.kind == Kind::kInsert || e.kind == Kind::kAttrib ? &recent_[0] : nullptr;
  // Back to 0 only the points the last entity gave: on the bench/dxfcomplete sheet, mostly
  // vertices of one point, clearing all nine costs the pass a tenth.
  for (unsigned given = e.points, index = 0; given != 0; given >>= 1, ++index) {
    if (given & 1) e.coordinates[0][index] = e.coordinates[1][index] = e.coordinates[2][index] = 0;
  }
  e.points = 0;
  e.real40 = e.real44 = e.real45 = e.real50 = e.real51 = 0;
  e.real41 = e.real42 = 1;
  e.given42 = false;
  e.int70 = e.int71 = e.int72 = e.int73 = e.int74 = 0;
  e.extrusion = {0, 0, 1};
  e.extruded = e.paper = e.followed = false;
  e.characters = 0;
  // The layer is kept only where a SEQEND or an ATTDEF takes it up (see Take).
  if (e.kind == Kind::kPolyline || e.kind == Kind::kInsert || e.kind == Kind::kAttrib) {
    e.layer.assign(1, '0');
  }
  e.style.clear();
  e.name.clear();
  e.value.clear();
  e.valueLine = 0;
  inEntity_ = true;
  namesBefore_[0] = survey_.layers.Names().size();
  namesBefore_[1] = survey_.linetypes.Names().size();
  namesBefore_[2] = survey_.styles.Names().size();
  if (!zTag_.empty()) HoldAt(e.kind);
}

void Collector::RefuseLaterRelease(std::int64_t line, const std::string& what) const {
  textio::Fail(name_ + " line " + std::to_string(line) + ": " + what +
               " is of a DXF release later than R12; only R12 entities can be completed");
}

void Collector::TakeReal(const Group& group, double& value, RecentReal* recent) {
  if (recent != nullptr ? recent->Parse(group.value, value) : ParseReal(group.value, value)) {
    return;
  }
  // A reader refuses the file, or reads a value it cannot draw: the extents would not hold.
  std::string shown = textio::Printable(group.value.substr(0, 40));
  if (group.value.size() > 40) shown += "...";
  textio::Fail(name_ + " line " + std::to_string(group.line + 1) + ": group " +
               std::to_string(group.code) + " holds \"" + shown +
               "\", which is not a finite number");
}

void Collector::Take(const Group& group) {
  const int code = group.code;
  if (code >= 10 && code <= 38 && code % 10 <= 8) {
    if (held_.holding && (code == 20 || code == 30)) PlaceAt(group);
    // A SEQEND's point, if any, draws nothing.
    if (entity_.kind == Kind::kSeqend) return;
    TakeReal(group, entity_.coordinates[code / 10 - 1][code % 10], code == 10 ? recentX_ : nullptr);
    entity_.points |= 1u << (code % 10);
    return;
  }
  switch (code) {
    case 8:
      // Kept only where a SEQEND or an ATTDEF takes it up: the sheet's pass 177 ms, not 185.
      if (entity_.kind == Kind::kPolyline || entity_.kind == Kind::kInsert ||
          entity_.kind == Kind::kAttrib) {
        entity_.layer = group.value;
      }
      survey_.layers.Add(group.value);
      break;
    case 6:
      if (std::string_view name = group.value; !textio::EqualIgnoringCase(name, "BYLAYER") &&
                                               !textio::EqualIgnoringCase(name, "BYBLOCK")) {
        survey_.linetypes.Add(name);
      }
      break;
    case 7:
      if (entity_.kind == Kind::kText || entity_.kind == Kind::kAttrib) {
        entity_.style = group.value;
        survey_.styles.Add(group.value);
      }
      break;
    case 2:
    case 1:
      if (entity_.kind == Kind::kInsert || entity_.kind == Kind::kAttrib ||
          entity_.kind == Kind::kDimension) {
        (code == 2 ? entity_.name : entity_.value) = group.value;
        if (code == 1 && entity_.kind == Kind::kAttrib) entity_.valueLine = group.line + 1;
      }
      if (code == 1 && (entity_.kind == Kind::kText || entity_.kind == Kind::kAttrib)) {
        entity_.characters = CountTextCharacters(group.value);
      }
      break;
    default:
      TakeShapeGroup(group);
      break;
  }
}

// The groups that size and place an entity's shape.
void Collector::TakeShapeGroup(const Group& group) {
  switch (group.code) {
    // Sizes and scales mostly repeat the entity's before: 80% of the bench/dxfcomplete sheet's
    // text heights, nearly all of the points'.
    case 40:
      return TakeReal(group, entity_.real40, &recent_[1]);
    case 41:
      return TakeReal(group, entity_.real41, &recent_[2]);
    case 42:
      entity_.given42 = true;
      return TakeReal(group, entity_.real42, &recent_[3]);
    case 44:
      return TakeReal(group, entity_.real44);
    case 45:
      return TakeReal(group, entity_.real45);
    case 50:
      return TakeReal(group, entity_.real50);
    case 51:
      return TakeReal(group, entity_.real51);
    case 210:
    case 220:
    case 230:
      entity_.extruded = true;
      return TakeReal(group, group.code == 210   ? entity_.extrusion.x
                             : group.code == 220 ? entity_.extrusion.y
                                                 : entity_.extrusion.z);
    case 66:
    case 67: {
      int flag = 0;
      (group.code == 66 ? entity_.followed : entity_.paper) =
          ParseGroupCode(group.value, flag) && flag == 1;
      return;
    }
    case 70:
    case 71:
    case 72:
    case 73:
    case 74: {
      int* const integers[] = {&entity_.int70, &entity_.int71, &entity_.int72, &entity_.int73,
                               &entity_.int74};
      int& integer = *integers[group.code - 70];
      if (!ParseGroupCode(group.value, integer)) integer = 0;
      return;
    }
    case 100:
      RefuseLaterRelease(group.line, "a subclass marker (group 100)");
    default:
      return;
  }
}

void Collector::FinishEntity() {
  if (!inEntity_) return;
  inEntity_ = false;
  switch (entity_.kind) {
    case Kind::kPolyline:
      survey_.openSequenceLayer = entity_.layer;
      break;
    case Kind::kSeqend:
      survey_.openSequenceLayer.reset();
      break;
    case Kind::kInsert:
      FinishInsert();
      break;
    case Kind::kAttrib:
      // Measured first, so that an elevation it holds joins a box that has its point.
      if (insert_.paper) entity_.paper = true;  // outside the drawing with its INSERT
      Measure();
      return FinishAttrib();
    case Kind::kDimension:  // its picture is a block of that name, which readers look for
      if (!entity_.name.empty()) survey_.dimensionBlocks.Add(entity_.name);
      break;
    default:
      break;
  }
  Measure();
}

void Collector::Finish() {
  FinishEntity();
  if (held_.holding) ReleaseHeld();
  held_.holding = false;
}

// The entity has not been measured yet: a dropped one never adds to the extents, the markers
// or the polyline being drawn. A cut-off drops only an entity begun, so one is.
void Collector::Drop() {
  inEntity_ = false;
  survey_.layers.Truncate(namesBefore_[0]);
  survey_.linetypes.Truncate(namesBefore_[1]);
  survey_.styles.Truncate(namesBefore_[2]);
  held_.places.resize(held_.entityPlaces);
  held_.replacements.clear();
  if (held_.entities <= 1) held_.holding = false;  // the INSERT itself is left out
  Finish();
}

void Collector::End() {
  Finish();
  EndPolyline();
  PlaceMarkers(true);
  if (!survey_.extents.Finite()) {
    textio::Fail(name_ + ": the entities reach beyond the numbers a drawing can hold");
  }
  if (withoutTag_ > 0) {
    survey_.elevationWarnings += "dxfcomplete: " + std::to_string(withoutTag_) + " INSERT" +
                                 (withoutTag_ == 1 ? " carries" : "s carry") + " no " + zTag_ +
                                 " attribute and " + (withoutTag_ == 1 ? "is" : "are") +
                                 " left without Z\n";
  }
}

void Collector::FinishInsert() {
  const std::size_t count = survey_.blockNames.Names().size();
  insert_.block = survey_.blockNames.Add(entity_.name);
  if (insert_.block == count) {
    survey_.blocks.emplace_back();
    markers_.emplace_back();
  }
  insert_.point = entity_.At(0);
  insert_.xScale = entity_.real41;
  insert_.yScale = entity_.real42;
  insert_.rotation = entity_.real50;
  insert_.paper = entity_.paper;
  insert_.attribs = 0;
  if (entity_.followed) survey_.openSequenceLayer = entity_.layer;
}

void Collector::FinishAttrib() {
  if (!zTag_.empty() && textio::EqualIgnoringCase(entity_.name, zTag_)) {
    // The first ATTRIB of the tag after its INSERT gives the INSERT its elevation.
    if (held_.holding && held_.entities >= 2 && !held_.found) {
      held_.found = true;
      held_.value = entity_.value;
      held_.valueLine = entity_.valueLine != 0 ? entity_.valueLine : entity_.line;
    }
    if (double z = 0; !entity_.paper && ParseReal(entity_.value, z)) {
      survey_.extents.AddElevation(z);
    }
  }
  if (survey_.blocks.empty()) return;  // an ATTRIB of no INSERT: a reader drops it
  BlockUse& block = survey_.blocks[insert_.block];
  const bool first = block.attributes.empty();
  DefineAttribute(block, entity_, insert_);
  if (first && !block.attributes.empty()) PlaceMarkers();  // its radius is known now
}

// An entity other than an ATTRIB ends the INSERT held with its ATTRIBs.
void Collector::HoldAt(Kind kind) {
  if (kind != Kind::kAttrib || !held_.holding) {
    if (held_.holding) ReleaseHeld();
    held_.holding = kind == Kind::kInsert;
  }
  if (!held_.holding) return;
  FinishHeldEntity();
  ++held_.entities;
}

void Collector::PlaceAt(const Group& group) {
  if (group.code == 30) {
    held_.replacements.push_back({group.offset, static_cast<std::uint32_t>(group.raw.size())});
  } else {
    held_.places.push_back({group.offset + group.raw.size(), 0});
  }
}

// The entity just read: its 30 groups take the elevation, or without them, the places after
// its 20 groups.
void Collector::FinishHeldEntity() {
  HeldInsert& held = held_;
  if (!held.replacements.empty()) {
    held.places.resize(held.entityPlaces);
    held.places.insert(held.places.end(), held.replacements.begin(), held.replacements.end());
    held.replacements.clear();
  }
  held.entityPlaces = held.places.size();
}

void Collector::ReleaseHeld() {
  FinishHeldEntity();
  HeldInsert& held = held_;
  double z = 0;
  if (!held.found) {
    ++withoutTag_;
  } else if (!ParseReal(held.value, z)) {
    survey_.elevationWarnings += "dxfcomplete: " + name_ + " line " +
                                 std::to_string(held.valueLine) + ": the " + zTag_ + " value \"" +
                                 textio::Printable(held.value) +
                                 "\" is not a number; its INSERT is left without Z\n";
  } else {
    std::string_view value = TrimAround(held.value);
    for (const HeldInsert::Place& place : held.places) {
      survey_.splices.Add(place.at, place.replaced, value);
      value = {};
    }
  }
  held.found = false;
  held.places.clear();
  held.entityPlaces = 0;
  held.entities = 0;
}

}  // namespace dxfcomplete
