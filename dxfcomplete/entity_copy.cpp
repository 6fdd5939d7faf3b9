// The entities: one block copy when they stay as they are; group by group when INSERTs take
// an elevation, each INSERT held back with its ATTRIBs until the elevation is known.
#include "dxfcomplete/entity_copy.h"

#include <algorithm>
#include <vector>

#include "dxfcomplete/group_reader.h"
#include "dxfcomplete/names.h"

namespace dxfcomplete {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;
// An INSERT held back with more ATTRIBs than this is written as it is: memory stays flat.
constexpr std::size_t kMaxHeldBytes = std::size_t{4} << 20;

void CopyBytes(const std::string& path, std::uint64_t begin, std::uint64_t end, DxfWriter& dxf) {
  InputFile file(path);
  std::vector<char> block(kCopyBlock);
  std::uint64_t at = 0;
  while (at < end) {
    const std::size_t got = file.Read(block.data(), block.size());
    if (got == 0) break;
    const std::uint64_t from = std::max(at, begin), to = std::min(at + got, end);
    if (from < to) dxf.Bytes({block.data() + (from - at), static_cast<std::size_t>(to - from)});
    at += got;
  }
}

// An INSERT and its ATTRIBs, held back until the elevation is known: their bytes as they
// stand, and where the elevation goes into them. Written out as stretches between those
// places, not group by group: on the bench/dxfcomplete points the writing pass takes 101 ms
// instead of 133.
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
  // Held bytes from begin to end that the elevation group replaces; after a 20 group, where
  // it is added (begin == end).
  struct Place {
    std::size_t begin, end;
  };
  void FinishEntity();
  void WriteHeld(std::string_view z);
  std::string zTag_;
  const std::string& name_;
  DxfWriter& dxf_;
  std::ostream& warnings_;
  bool holding_ = false;
  std::string bytes_;
  std::vector<Place> places_;  // of the entities before the one being read
  // Of the entity being read: after each 20 group, and each 30 group; the 30 groups, when it
  // has any, take the elevation in place of the additions.
  std::vector<Place> additions_, replacements_;
  int entities_ = 0;
  std::string attribTag_, attribValue_;  // of the ATTRIB being read
  std::int64_t attribValueLine_ = 0;
  bool found_ = false;
  std::string value_;
  std::int64_t valueLine_ = 0;
  int withoutTag_ = 0;
};

void HeldInsert::Take(const Group& group) {
  const std::size_t begin = bytes_.size();
  bytes_ += group.raw;
  if (group.code == 0) {
    FinishEntity();
    ++entities_;
  } else if (group.code == 30) {
    replacements_.push_back({begin, bytes_.size()});
  } else if (group.code == 20) {
    additions_.push_back({bytes_.size(), bytes_.size()});
  } else if (entities_ > 1 && (group.code == 1 || group.code == 2)) {
    (group.code == 1 ? attribValue_ : attribTag_) = group.value;
    if (group.code == 1) attribValueLine_ = group.line + 1;
  }
  if (bytes_.size() <= kMaxHeldBytes) return;
  warnings_ << "dxfcomplete: " << name_ << " line " << group.line
            << ": an INSERT with too many ATTRIBs to hold; it is left without Z\n";
  WriteHeld({});
}

// The entity just read: where its elevation goes, and, for the ATTRIB of the tag (its tag and
// value may come in either order), its value.
void HeldInsert::FinishEntity() {
  const std::vector<Place>& places = replacements_.empty() ? additions_ : replacements_;
  places_.insert(places_.end(), places.begin(), places.end());
  additions_.clear();
  replacements_.clear();
  if (entities_ > 1 && !found_ && EqualIgnoringCase(attribTag_, zTag_)) {
    found_ = true;
    value_ = attribValue_;
    valueLine_ = attribValueLine_;
  }
  attribTag_.clear();
  attribValue_.clear();
}

void HeldInsert::Release() {
  FinishEntity();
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
  const std::string_view bytes = bytes_;
  if (z.empty()) {
    dxf_.Bytes(bytes);
  } else {
    const std::string elevation = dxf_.GroupText(30, z);
    std::size_t from = 0;
    for (const Place& place : places_) {
      dxf_.Bytes(bytes.substr(from, place.begin - from));
      dxf_.Bytes(elevation);
      from = place.end;
    }
    dxf_.Bytes(bytes.substr(from));
  }
  holding_ = found_ = false;
  bytes_.clear();
  places_.clear();
  additions_.clear();
  replacements_.clear();
  entities_ = 0;
}

// The entities with their elevations, what is said into warnings; the count of INSERTs without
// the tag.
int WriteElevated(const std::string& path, const std::string& name, const Survey& survey,
                  std::string_view zTag, DxfWriter& dxf, std::ostream& warnings) {
  GroupReader reader(path, name);
  HeldInsert insert(zTag, name, dxf, warnings);
  reader.ForEach([&](const Group& group) {
    if (group.offset >= survey.entitiesEnd) return false;
    if (group.offset < survey.entitiesBegin) return true;
    // An entity other than an ATTRIB ends an INSERT held back with its ATTRIBs.
    if (group.code == 0 && group.value != "ATTRIB") {
      if (insert.Holding()) insert.Release();
      if (group.value == "INSERT") insert.Start();
    }
    if (insert.Holding()) {
      insert.Take(group);
    } else {
      dxf.Bytes(group.raw);
    }
    return true;
  });
  if (insert.Holding()) insert.Release();
  return insert.WithoutTag();
}

}  // namespace

void WriteEntities(const std::string& path, const std::string& name, const Survey& survey,
                   std::string_view zTag, DxfWriter& dxf, std::ostream& warnings) {
  dxf.Group(0, "SECTION");
  dxf.Group(2, "ENTITIES");
  if (zTag.empty()) {
    CopyBytes(path, survey.entitiesBegin, survey.entitiesEnd, dxf);
  } else {
    const int withoutTag = WriteElevated(path, name, survey, zTag, dxf, warnings);
    if (withoutTag > 0) {
      warnings << "dxfcomplete: " << withoutTag << " INSERT"
               << (withoutTag == 1 ? " carries" : "s carry") << " no " << UpperAscii(zTag)
               << " attribute and " << (withoutTag == 1 ? "is" : "are") << " left without Z\n";
    }
  }
  if (survey.openSequenceLayer) {
    dxf.Group(0, "SEQEND");
    dxf.Group(8, *survey.openSequenceLayer);
  }
  dxf.Group(0, "ENDSEC");
  dxf.Group(0, "EOF");
}

}  // namespace dxfcomplete
