// The collecting pass, group by group: the section frame first, then each entity's groups
// gathered until the next entity begins.
#include "dxfcomplete/survey.h"

#include <cmath>
#include <numbers>

#include "dxfcomplete/group_reader.h"
#include "textio/error.h"

namespace dxfcomplete {
namespace {

enum class Kind {
  kOther,
  kLine,
  kCircle,
  kArc,
  kText,
  kPolyline,
  kVertex,
  kSeqend,
  kInsert,
  kAttrib
};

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
  return Kind::kOther;
}

// The groups of one entity that the tables, the blocks or the extents need.
struct Entity {
  Kind kind = Kind::kOther;
  double coordinates[3][9] = {};  // x, y, z of the points 10 to 18
  unsigned points = 0;            // bit n: point 1n was given
  double real40 = 0, real41 = 1, real42 = 1, real50 = 0, real51 = 0;
  bool followed = false;  // 66 1: attributes or vertices follow
  std::string layer = "0";
  std::string name;   // 2: the block an INSERT names, the tag of an ATTRIB
  std::string value;  // 1: an ATTRIB's value
  std::string style;  // 7

  Point At(int index) const {
    return {coordinates[0][index], coordinates[1][index], coordinates[2][index]};
  }
};

// The INSERT whose ATTRIBs are being read.
struct InsertPlace {
  std::size_t block = 0;
  Point point;
  double xScale = 1, yScale = 1, rotation = 0;
};

class Collector {
 public:
  Collector(Survey& survey, std::string_view zTag) : survey_(survey), zTag_(zTag) {}
  void Begin(std::string_view type);
  void Take(const Group& group);
  void Finish();

 private:
  void FinishInsert();
  void FinishAttrib();
  Survey& survey_;
  std::string_view zTag_;
  Entity entity_;
  InsertPlace insert_;
  bool inEntity_ = false;
};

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
      if (std::string_view name = group.value; name != "BYLAYER" && name != "BYBLOCK") {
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
      if (entity_.kind == Kind::kInsert || entity_.kind == Kind::kAttrib) {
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
    default:
      break;
  }
  // Text is placed by its first point; the second is an alignment that may be left at 0.
  const unsigned points =
      e.kind == Kind::kText || e.kind == Kind::kAttrib ? e.points & 1 : e.points;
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
  BlockUse& block = survey_.blocks[insert_.block];
  for (const AttributeDefinition& known : block.attributes) {
    if (EqualIgnoringCase(known.tag, entity_.name)) return;
  }
  // Into block units: the offset from the insertion point turned back by the INSERT's rotation
  // and divided by its scale.
  const double radians = -insert_.rotation * std::numbers::pi / 180;
  const double dx = entity_.coordinates[0][0] - insert_.point.x;
  const double dy = entity_.coordinates[1][0] - insert_.point.y;
  const double xScale = insert_.xScale != 0 ? insert_.xScale : 1;
  const double yScale = insert_.yScale != 0 ? insert_.yScale : 1;
  AttributeDefinition definition;
  definition.tag = entity_.name;
  definition.layer = entity_.layer;
  definition.style = entity_.style;
  definition.position = {(dx * std::cos(radians) - dy * std::sin(radians)) / xScale,
                         (dx * std::sin(radians) + dy * std::cos(radians)) / yScale, 0};
  definition.height = entity_.real40 / std::abs(yScale);
  definition.rotation = entity_.real50 - insert_.rotation;
  block.attributes.push_back(std::move(definition));
}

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
  void End(std::uint64_t fileEnd);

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

bool Frame::TakeFrameGroup(const Group& group) {
  const bool first = first_;
  first_ = false;
  switch (state_) {
    case State::kEntities:
      if (group.code != 0) return true;
      if (group.value == "ENDSEC") {
        survey_.entitiesEnd = group.offset;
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
        what.append(group.value).append("\" stands outside any section");
        Refuse(group, what);
      }
      return false;
    case State::kSectionName:
      if (group.code != 2) Refuse(group, "a SECTION without its name");
      if (group.value == "HEADER" || group.value == "TABLES" || group.value == "BLOCKS") {
        Refuse(group, "the file already holds a " + std::string(group.value) +
                          " section; dxfcomplete completes files that hold entities only");
      }
      if (group.value != "ENTITIES") {
        Refuse(group, "the file holds a " + std::string(group.value) +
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

void Frame::End(std::uint64_t fileEnd) {
  if (state_ == State::kStart) {
    textio::Fail(name_ + " is not a DXF file: it does not begin with a SECTION");
  }
  if (!sawEntities_) textio::Fail(name_ + " holds no ENTITIES section");
  if (state_ == State::kEntities) {
    survey_.entitiesEnd = fileEnd;
  } else {
    survey_.endsMidLine = false;  // the entities end before the section's end
  }
  survey_.whole = state_ == State::kDone;
  if (sawEndsec_) survey_.openSequenceLayer.reset();  // the file's own end stands as it is
}

}  // namespace

Survey SurveyDrawing(const std::string& path, const std::string& name, std::string_view zTag) {
  Survey survey;
  GroupReader reader(path, name);
  Frame frame(survey, name);
  Collector collector(survey, zTag);
  std::uint64_t fileEnd = 0;
  reader.ForEach([&](const Group& group) {
    fileEnd = group.offset + group.raw.size();
    survey.endsMidLine = group.raw.back() != '\n';
    if (!frame.Take(group)) return true;
    if (group.code == 0) {
      collector.Begin(group.value);
    } else {
      collector.Take(group);
    }
    return true;
  });
  collector.Finish();
  frame.End(fileEnd);
  survey.lastLine = reader.LinesRead();
  survey.lineFeedOnly = reader.EndsLinesWithLineFeed();
  return survey;
}

}  // namespace dxfcomplete
