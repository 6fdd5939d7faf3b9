// Where --z-from puts the points' elevations, found in the survey's one read: each INSERT whose
// ATTRIB of the tag holds a number gets it as group 30, and so do its ATTRIBs, in place of the
// 30 groups an entity has or after each of its 20 groups. The writing pass then copies the
// entities in blocks and splices the elevation in at the places found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxfcomplete/group_reader.h"

namespace dxfcomplete {

// At file offset at, replaced bytes of the input give way to the elevation group of value.
struct Splice {
  std::uint64_t at = 0;
  std::uint32_t replaced = 0;  // 0: the group is added there
  std::uint32_t value = 0;     // in Elevations::Value
};

class Elevations {
 public:
  // name is how warnings name the input.
  Elevations(std::string_view zTag, const std::string& name);
  // Every group of the entities, in turn.
  void Take(const Group& group);
  // After the last group; drop: the entity being read is forgotten, a cut-off left it part-made.
  void Finish(bool drop);

  const std::vector<Splice>& Splices() const { return splices_; }
  // The elevation of a splice, its value text trimmed.
  std::string_view Value(std::uint32_t index) const {
    return std::string_view(values_).substr(starts_[index], starts_[index + 1] - starts_[index]);
  }
  // The warnings on values that are not numbers, each line ended; the count of INSERTs without
  // the tag.
  const std::string& Warnings() const { return warnings_; }
  int WithoutTag() const { return withoutTag_; }
  const std::string& Tag() const { return zTag_; }

 private:
  struct Place {
    std::uint64_t at;
    std::uint32_t replaced;
  };
  void FinishEntity();
  void Release();
  std::string zTag_;
  const std::string& name_;
  bool holding_ = false;       // inside an INSERT and its ATTRIBs
  int entities_ = 0;           // of the INSERT held, itself the first
  std::vector<Place> places_;  // of the entities before the one being read
  // Of the entity being read: after each 20 group, and each 30 group; the 30 groups, when it
  // has any, take the elevation in place of the additions.
  std::vector<Place> additions_, replacements_;
  std::string attribTag_, attribValue_;  // of the ATTRIB being read
  std::int64_t attribValueLine_ = 0;
  bool found_ = false;
  std::string value_;
  std::int64_t valueLine_ = 0;
  std::vector<Splice> splices_;
  std::string values_;
  std::vector<std::uint32_t> starts_ = {0};
  std::string warnings_;
  int withoutTag_ = 0;
};

}  // namespace dxfcomplete
