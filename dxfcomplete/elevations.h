// Where --z-from puts the points' elevations, found in the survey's one read: each INSERT whose
// ATTRIB of the tag holds a number gets it as group 30, and so do its ATTRIBs, in place of the
// 30 groups an entity has or after each of its 20 groups. The writing pass then copies the
// entities in blocks and splices the elevation in at the places found.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dxfcomplete/group_reader.h"

namespace dxfcomplete {

// At file offset at, replaced bytes of the input give way to the elevation group of value.
struct Splice {
  std::uint64_t at = 0;
  std::uint32_t replaced = 0;  // 0: the group is added there
  std::string_view value;
};

// The splices in file order, packed so that memory grows by a few bytes a place, not by a
// Splice: each is the distance from the one before and two flags in one variable-length
// number, the bytes it replaces where it replaces any, and the value where it differs from the
// one before (each INSERT's places share one). Stored in chunks of a fixed size, so that the
// list never stands twice in memory while it grows.
class SpliceList {
 public:
  // at is not before the last splice added; value empty: the last splice's.
  void Add(std::uint64_t at, std::uint32_t replaced, std::string_view value);
  // Calls take(const Splice&) for each splice in turn.
  template <typename Take>
  void ForEach(Take&& take) const {
    Cursor cursor{*this};
    Splice splice;
    std::string value;
    while (cursor.Next(splice, value)) take(splice);
  }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  struct Cursor {
    const SpliceList& list;
    std::size_t chunk = 0, at = 0;
    bool Next(Splice& splice, std::string& value);
    std::uint64_t Number();
    unsigned char Byte();
  };
  void Bytes(std::string_view bytes);
  std::vector<std::string> chunks_;
  std::uint64_t last_ = 0;
};

class Elevations {
 public:
  // name is how warnings name the input.
  Elevations(std::string_view zTag, const std::string& name);
  // Every group of the entities, in turn. Only groups 0, 20 and 30 say where elevations go:
  // no call for the others.
  void Take(const Group& group) {
    if (group.code == 0 || group.code == 20 || group.code == 30) TakeGroup(group);
  }
  // Each whole ATTRIB, before the group that ends it: its tag, value and the value's line.
  void TakeAttrib(std::string_view tag, std::string_view value, std::int64_t line);
  // After the last group; drop: the entity being read is forgotten, a cut-off left it part-made.
  void Finish(bool drop);

  // Each splice's value is its elevation's text, trimmed.
  const SpliceList& Splices() const { return splices_; }
  // The warnings on values that are not numbers, and on the INSERTs without the tag.
  void SayWarnings(std::ostream& warnings) const;

 private:
  struct Place {
    std::uint64_t at;
    std::uint32_t replaced;
  };
  void TakeGroup(const Group& group);
  void FinishEntity();
  void Release();
  std::string zTag_;
  const std::string& name_;
  bool holding_ = false;  // inside an INSERT and its ATTRIBs
  int entities_ = 0;      // of the INSERT held, itself the first
  // After each 20 group; from entityPlaces_ on, those of the entity being read, whose 30
  // groups, when it has any, take the elevation in their place.
  std::vector<Place> places_, replacements_;
  std::size_t entityPlaces_ = 0;
  bool found_ = false;
  std::string value_;
  std::int64_t valueLine_ = 0;
  SpliceList splices_;
  std::string warnings_;
  int withoutTag_ = 0;
};

}  // namespace dxfcomplete
