// The entities: one block copy when they stay as they are; group by group when INSERTs take
// an elevation, each INSERT held back with its ATTRIBs until the elevation is known.
#include "dxfcomplete/entity_copy.h"

#include <vector>

#include "dxfcomplete/group_reader.h"
#include "dxfcomplete/names.h"

namespace dxfcomplete {
namespace {

// An INSERT held back with more ATTRIBs than this is written as it is: memory stays flat.
constexpr std::size_t kMaxHeldBytes = std::size_t{4} << 20;

// An INSERT and its ATTRIBs, held back until the elevation is known.
class HeldInsert {
 public:
  HeldInsert(std::string_view zTag, const std::string& name, DxfWriter& dxf, std::ostream& warnings)
      : zTag_(UpperAscii(zTag)), name_(name), dxf_(dxf), warnings_(warnings) {}
  bool Holding() const { return holding_; }
  void Start() { holding_ = true; }
  // Takes a group of the INSERT or of an ATTRIB of it; an INSERT too long to hold is written
  // out as it is, and the rest of it then passes by.
  void Take(const Group& group);
  // Writes the held entities, with the elevation where one was found.
  void Release();
  int WithoutTag() const { return withoutTag_; }

 private:
  struct Held {
    int code;
    std::size_t begin, end;
    std::size_t entity;  // index into hasZ_
  };
  void FinishAttrib();
  void WriteHeld(std::string_view z);
  std::string zTag_;
  const std::string& name_;
  DxfWriter& dxf_;
  std::ostream& warnings_;
  bool holding_ = false;
  std::string bytes_;
  std::vector<Held> groups_;
  std::vector<bool> hasZ_;
  std::string attribTag_, attribValue_;  // of the ATTRIB being read
  std::int64_t attribValueLine_ = 0;
  bool found_ = false;
  std::string value_;
  std::int64_t valueLine_ = 0;
  int withoutTag_ = 0;
};

void HeldInsert::Take(const Group& group) {
  if (group.code == 0) {
    FinishAttrib();
    hasZ_.push_back(false);
  } else if (group.code == 30) {
    hasZ_.back() = true;
  } else if (hasZ_.size() > 1 && (group.code == 1 || group.code == 2)) {
    (group.code == 1 ? attribValue_ : attribTag_) = group.value;
    if (group.code == 1) attribValueLine_ = group.line + 1;
  }
  groups_.push_back(
      {group.code, bytes_.size(), bytes_.size() + group.raw.size(), hasZ_.size() - 1});
  bytes_ += group.raw;
  if (bytes_.size() <= kMaxHeldBytes) return;
  warnings_ << "dxfcomplete: " << name_ << " line " << group.line
            << ": an INSERT with too many ATTRIBs to hold; it is left without Z\n";
  WriteHeld({});
}

// The ATTRIB just read (its tag and value may come in either order) is the one of the tag.
void HeldInsert::FinishAttrib() {
  if (hasZ_.size() > 1 && !found_ && UpperAscii(attribTag_) == zTag_) {
    found_ = true;
    value_ = attribValue_;
    valueLine_ = attribValueLine_;
  }
  attribTag_.clear();
  attribValue_.clear();
}

void HeldInsert::Release() {
  FinishAttrib();
  if (!found_) {
    ++withoutTag_;
    WriteHeld({});
    return;
  }
  double z = 0;
  if (!ParseReal(value_, z)) {
    warnings_ << "dxfcomplete: " << name_ << " line " << valueLine_ << ": the " << zTag_
              << " value \"" << value_ << "\" is not a number; its INSERT is left without Z\n";
    WriteHeld({});
    return;
  }
  const std::size_t first = value_.find_first_not_of(" \t");
  WriteHeld(std::string_view(value_).substr(first, value_.find_last_not_of(" \t") - first + 1));
}

void HeldInsert::WriteHeld(std::string_view z) {
  for (const Held& held : groups_) {
    const bool elevated = !z.empty();
    if (elevated && held.code == 30) {
      dxf_.Group(30, z);
      continue;
    }
    dxf_.Bytes(std::string_view(bytes_).substr(held.begin, held.end - held.begin));
    if (elevated && held.code == 20 && !hasZ_[held.entity]) dxf_.Group(30, z);
  }
  holding_ = found_ = false;
  bytes_.clear();
  groups_.clear();
  hasZ_.clear();
}

void WriteElevatedEntities(const std::string& path, const std::string& name, const Survey& survey,
                           std::string_view zTag, DxfWriter& dxf, std::ostream& warnings) {
  GroupReader reader(path, name);
  HeldInsert insert(zTag, name, dxf, warnings);
  Group group;
  while (reader.Next(group) && group.offset < survey.entitiesEnd) {
    if (group.offset < survey.entitiesBegin) continue;
    if (group.code == 0 && group.value != "ATTRIB") {
      if (insert.Holding()) insert.Release();
      if (group.value == "INSERT") insert.Start();
    }
    if (insert.Holding()) {
      insert.Take(group);
    } else {
      dxf.Bytes(group.raw);
    }
  }
  if (insert.Holding()) insert.Release();
  if (insert.WithoutTag() > 0) {
    warnings << "dxfcomplete: " << insert.WithoutTag() << " INSERT"
             << (insert.WithoutTag() == 1 ? " carries" : "s carry") << " no " << UpperAscii(zTag)
             << " attribute and " << (insert.WithoutTag() == 1 ? "is" : "are")
             << " left without Z\n";
  }
}

}  // namespace

void WriteEntities(const std::string& path, const std::string& name, const Survey& survey,
                   std::string_view zTag, DxfWriter& dxf, std::ostream& warnings) {
  dxf.Group(0, "SECTION");
  dxf.Group(2, "ENTITIES");
  if (zTag.empty()) {
    InputFile input(path);
    dxf.Copy(input, survey.entitiesBegin, survey.entitiesEnd);
  } else {
    WriteElevatedEntities(path, name, survey, zTag, dxf, warnings);
  }
  if (survey.endsMidLine) dxf.EndLine();
  if (survey.openSequenceLayer) {
    dxf.Group(0, "SEQEND");
    dxf.Group(8, *survey.openSequenceLayer);
  }
  dxf.Group(0, "ENDSEC");
  dxf.Group(0, "EOF");
}

}  // namespace dxfcomplete
