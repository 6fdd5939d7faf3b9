// The collecting pass, group by group: the section frame, and each entity's groups gathered
// until the next entity begins.
#include "dxfcomplete/collector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "textio/error.h"
#include "textio/failure_detail.h"

namespace dxfcomplete {
namespace {

Kind KindOf(std::string_view type) {
  if (type == "VERTEX") return Kind::kVertex;  // the commonest first
  if (type == "TEXT") return Kind::kText;
  if (type == "LINE") return Kind::kLine;
  if (type == "ARC") return Kind::kArc;
  if (type == "CIRCLE") return Kind::kCircle;
  if (type == "POLYLINE") return Kind::kPolyline;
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
void DefineAttribute(BlockUse& block, const Entity& attrib, const InsertPlace& insert) {
  for (const AttributeDefinition& known : block.attributes) {
    if (EqualIgnoringCase(known.tag, attrib.name)) return;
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

void Collector::BeginAt(const Group& group) {
  Begin(group.value);
  if (entity_.kind == Kind::kOther && IsLaterEntity(group.value)) {
    RefuseLaterRelease(group.line, "the entity " + textio::Printable(group.value));
  }
  entityOffset_ = group.offset;
  entityLine_ = group.line;
  entityType_ = group.value;
  namesBefore_[0] = survey_.layers.Names().size();
  namesBefore_[1] = survey_.linetypes.Names().size();
  namesBefore_[2] = survey_.styles.Names().size();
}

void Collector::RefuseLaterRelease(std::int64_t line, const std::string& what) const {
  textio::Fail(name_ + " line " + std::to_string(line) + ": " + what +
               " is of a DXF release later than R12; only R12 entities can be completed");
}

void Collector::Drop() {
  inEntity_ = false;
  survey_.layers.Truncate(namesBefore_[0]);
  survey_.linetypes.Truncate(namesBefore_[1]);
  survey_.styles.Truncate(namesBefore_[2]);
}

void Collector::Begin(std::string_view type) {
  Finish();
  entity_.kind = KindOf(type);
  entity_.points = 0;
  entity_.real40 = entity_.real50 = entity_.real51 = 0;
  entity_.real41 = entity_.real42 = 1;
  entity_.followed = false;
  entity_.layer.assign(1, '0');
  entity_.style.clear();
  entity_.name.clear();
  entity_.value.clear();
  inEntity_ = true;
}

void Collector::Take(const Group& group) {
  const int code = group.code;
  if (code >= 10 && code <= 38 && code % 10 <= 8) {
    // Only the points that Finish adds to the extents are read.
    if (entity_.kind == Kind::kPolyline || entity_.kind == Kind::kSeqend) return;
    double value = 0;
    if (!ParseReal(group.value, value)) return;  // a reader refuses it or reads it as 0
    entity_.coordinates[code / 10 - 1][code % 10] = value;
    if (code < 20) entity_.points |= 1u << (code % 10);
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
      if (std::string_view name = group.value;
          !EqualIgnoringCase(name, "BYLAYER") && !EqualIgnoringCase(name, "BYBLOCK")) {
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
      }
      break;
    case 40:
      ParseReal(group.value, entity_.real40);
      break;
    case 41:
      ParseReal(group.value, entity_.real41);
      break;
    case 42:
      ParseReal(group.value, entity_.real42);
      break;
    case 50:
      ParseReal(group.value, entity_.real50);
      break;
    case 51:
      ParseReal(group.value, entity_.real51);
      break;
    case 66: {
      int flag = 0;
      entity_.followed = ParseGroupCode(group.value, flag) && flag == 1;
      break;
    }
    default:
      break;
  }
}

void Collector::Finish() {
  if (!inEntity_) return;
  inEntity_ = false;
  Entity& e = entity_;
  // Text is placed by its first point; the second is an alignment that may be left at 0.
  const unsigned points =
      e.kind == Kind::kText || e.kind == Kind::kAttrib ? e.points & 1 : e.points;
  switch (e.kind) {
    case Kind::kCircle:
      return survey_.extents.AddCircle(e.At(0), e.real40);
    case Kind::kArc:
      return survey_.extents.AddArc(e.At(0), e.real40, e.real50, e.real51);
    case Kind::kPolyline:  // its own point holds only its elevation
      survey_.openSequenceLayer = e.layer;
      return;
    case Kind::kSeqend:
      survey_.openSequenceLayer.reset();
      return;
    case Kind::kInsert:
      FinishInsert();
      break;
    case Kind::kAttrib:
      FinishAttrib();
      break;
    case Kind::kDimension:  // its picture is a block of that name, which readers look for
      if (!e.name.empty()) survey_.dimensionBlocks.Add(e.name);
      break;
    default:
      break;
  }
  for (int index = 0; index < 9; ++index) {
    if (points & (1u << index)) survey_.extents.Add(e.At(index));
  }
}

void Collector::FinishInsert() {
  const std::size_t count = survey_.blockNames.Names().size();
  insert_.block = survey_.blockNames.Add(entity_.name);
  if (insert_.block == count) survey_.blocks.push_back({entity_.name, {}});
  insert_.point = entity_.At(0);
  insert_.xScale = entity_.real41;
  insert_.yScale = entity_.real42;
  insert_.rotation = entity_.real50;
  if (entity_.followed) survey_.openSequenceLayer = entity_.layer;
}

void Collector::FinishAttrib() {
  if (!zTag_.empty() && EqualIgnoringCase(entity_.name, zTag_)) {
    if (double z = 0; ParseReal(entity_.value, z)) survey_.extents.AddElevation(z);
  }
  if (survey_.blocks.empty()) return;  // an ATTRIB of no INSERT: a reader drops it
  DefineAttribute(survey_.blocks[insert_.block], entity_, insert_);
}

bool Frame::TakeFrameGroup(const Group& group) {
  const bool first = first_;
  first_ = false;
  switch (state_) {
    case State::kEntities:
      if (group.code != 0) return true;
      if (group.value == "ENDSEC") {
        survey_.entitiesEnd = group.offset;
        survey_.endsec = group.raw;
        sawEndsec_ = true;
        state_ = State::kBetween;
        return false;
      }
      if (group.value == "SECTION" || group.value == "EOF") {
        Refuse(group, "ENTITIES ends without ENDSEC");
      }
      return true;
    case State::kStart:
    case State::kBetween:
      if (group.code == 999) return false;
      if (group.code == 0 && group.value == "SECTION") {
        state_ = State::kSectionName;
      } else if (group.code == 0 && group.value == "EOF" && state_ == State::kBetween) {
        state_ = State::kDone;
      } else if (first || state_ == State::kStart) {
        textio::Fail(name_ + " is not a DXF file: it does not begin with a SECTION");
      } else {
        std::string what(1, '"');  // built by appends: GCC 12 misreads "..." + std::string
        what.append(textio::Printable(group.value)).append("\" stands outside any section");
        Refuse(group, what);
      }
      return false;
    case State::kSectionName:
      if (group.code != 2) Refuse(group, "a SECTION without its name");
      if (group.value == "HEADER" || group.value == "TABLES" || group.value == "BLOCKS") {
        Refuse(group, "the file already holds a " + textio::Printable(group.value) +
                          " section; dxfcomplete completes files that hold entities only");
      }
      if (group.value != "ENTITIES") {
        Refuse(group, "the file holds a " + textio::Printable(group.value) +
                          " section; dxfcomplete completes files that hold entities only");
      }
      if (sawEntities_) Refuse(group, "a second ENTITIES section");
      sawEntities_ = true;
      survey_.entitiesBegin = group.offset + group.raw.size();
      state_ = State::kEntities;
      return false;
    case State::kDone:
      return false;
  }
  return false;
}

void Frame::End() const {
  if (state_ == State::kStart) {
    textio::Fail(name_ + " is not a DXF file: it does not begin with a SECTION");
  }
  if (!sawEntities_) textio::Fail(name_ + " holds no ENTITIES section");
}

}  // namespace dxfcomplete
