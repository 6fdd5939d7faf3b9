// The elevations, INSERT by INSERT: its places held until its ATTRIB of the tag is found.
#include "dxfcomplete/elevations.h"

#include <algorithm>

#include "textio/failure_detail.h"
#include "textio/text_operations.h"

namespace dxfcomplete {

// Finds where an elevation must go for each INSERT and packs those places for a later pass.
// TakeGroup gathers places while an INSERT and its ATTRIBs go by, TakeAttrib keeps the value, and
// the next entity other than an ATTRIB makes Release settle them: a number sends them to
// SpliceList, anything else becomes a warning or a count. Finish must follow the last group, or
// the INSERT still held is lost. SpliceList::Add and its Cursor mirror each other, so their format
// must change together.
Elevations::Elevations(std::string_view zTag, const std::string& name)
    : zTag_(textio::UpperCase(zTag)), name_(name) {}

void Elevations::TakeGroup(const Group& group) {
  if (group.code == 0) {
    // An entity other than an ATTRIB ends an INSERT held with its ATTRIBs.
    if (group.value != "ATTRIB" || !holding_) {
      // An INSERT right after another comes here too: the old one is released before holding_
      // stands for the new.
      if (holding_) Release();
      holding_ = group.value == "INSERT";
    }
    if (holding_) {
      FinishEntity();
      ++entities_;
    }
    return;
  }
  if (!holding_) return;
  const std::uint64_t end = group.offset + group.raw.size();
  if (group.code == 30) {
    replacements_.push_back({group.offset, static_cast<std::uint32_t>(group.raw.size())});
  } else if (group.code == 20) {
    places_.push_back({end, 0});
  }
}

void Elevations::Finish(bool drop) {
  if (drop) {
    // Only the part-made entity's places go; those of entities already closed stay and are
    // released below.
    places_.resize(entityPlaces_);
    replacements_.clear();
    if (entities_ <= 1) holding_ = false;  // the INSERT itself is left out
  }
  if (holding_) Release();
  holding_ = false;
}

void Elevations::TakeAttrib(std::string_view tag, std::string_view value, std::int64_t line) {
  // The first ATTRIB of the tag wins, even when its value turns out not to be a number.
  if (!holding_ || entities_ < 2 || found_ || !textio::EqualIgnoringCase(tag, zTag_)) return;
  found_ = true;
  value_ = value;
  valueLine_ = line;
}

// The entity just read: where its elevation goes.
void Elevations::FinishEntity() {
  if (!replacements_.empty()) {
    // One 30 group is enough to drop this entity's places after its 20 groups, whichever came
    // first; keeping both would write the elevation twice.
    places_.resize(entityPlaces_);
    places_.insert(places_.end(), replacements_.begin(), replacements_.end());
    replacements_.clear();
  }
  entityPlaces_ = places_.size();
}

void Elevations::Release() {
  FinishEntity();
  double z = 0;
  if (!found_) {
    ++withoutTag_;
  } else if (!ParseReal(value_, z)) {
    warnings_ += "dxfcomplete: " + name_ + " line " + std::to_string(valueLine_) + ": the " +
                 zTag_ + " value \"" + textio::Printable(value_) +
                 "\" is not a number; its INSERT is left without Z\n";
  } else {
    std::string_view value = TrimAround(value_);
    for (const Place& place : places_) {
      splices_.Add(place.at, place.replaced, value);
      // The later places pass an empty value, which Add takes as the same one again.
      value = {};
    }
  }
  found_ = false;
  places_.clear();
  entityPlaces_ = 0;
  entities_ = 0;
}

void Elevations::SayWarnings(std::ostream& warnings) const {
  warnings << warnings_;
  if (withoutTag_ == 0) return;
  warnings << "dxfcomplete: " << withoutTag_ << " INSERT"
           << (withoutTag_ == 1 ? " carries" : "s carry") << " no " << zTag_ << " attribute and "
           << (withoutTag_ == 1 ? "is" : "are") << " left without Z\n";
}

// Each splice: (distance << 2 | replaces << 1 | new value), then the bytes replaced, then the
// value's size and bytes, numbers by seven bits a byte, the last byte's top bit clear.
void SpliceList::Add(std::uint64_t at, std::uint32_t replaced, std::string_view value) {
  const bool newValue = !value.empty() || chunks_.empty();
  char numbers[30];  // three numbers of at most ten bytes, stored by one call
  std::size_t size = 0;
  auto number = [&](std::uint64_t n) {
    for (; n >= 0x80; n >>= 7) numbers[size++] = static_cast<char>(n | 0x80);
    numbers[size++] = static_cast<char>(n);
  };
  // A first splice at 300 with nothing replaced and value 7.25 gives 300 * 4 + 1 = 1201, stored as
  // B1 09, then size 04 and the four characters.
  number((at - last_) << 2 | (replaced != 0 ? 2u : 0u) | (newValue ? 1u : 0u));
  last_ = at;
  if (replaced != 0) number(replaced);
  if (newValue) number(value.size());
  Bytes({numbers, size});
  if (newValue) Bytes(value);
}

void SpliceList::Bytes(std::string_view bytes) {
  if (!chunks_.empty() && chunks_.back().size() + bytes.size() <= kChunk) {
    chunks_.back().append(bytes);
    return;
  }
  // Filling each chunk to the brim before starting another may split a number or value across two;
  // Cursor::Byte joins them again.
  while (!bytes.empty()) {
    if (chunks_.empty() || chunks_.back().size() == kChunk) chunks_.emplace_back().reserve(kChunk);
    std::string& chunk = chunks_.back();
    const std::size_t take = std::min(bytes.size(), kChunk - chunk.size());
    chunk.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
  }
}

unsigned char SpliceList::Cursor::Byte() {
  if (at == list.chunks_[chunk].size()) {
    ++chunk;
    at = 0;
  }
  return static_cast<unsigned char>(list.chunks_[chunk][at++]);
}

std::uint64_t SpliceList::Cursor::Number() {
  std::uint64_t number = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char byte = Byte();
    number |= std::uint64_t{byte & 0x7Fu} << shift;
    if (byte < 0x80) return number;
  }
}

bool SpliceList::Cursor::Next(Splice& splice, std::string& value) {
  // The first test catches an empty list, the second the end, since Byte moves to a next chunk
  // only when asked for another byte.
  if (chunk == list.chunks_.size() ||
      (chunk + 1 == list.chunks_.size() && at == list.chunks_[chunk].size())) {
    return false;
  }
  const std::uint64_t head = Number();
  splice.at += head >> 2;
  splice.replaced = head & 2 ? static_cast<std::uint32_t>(Number()) : 0;
  if (head & 1) {
    value.resize(Number());
    for (char& byte : value) byte = static_cast<char>(Byte());
    // The view points into the caller's string and stays for later splices without a value of
    // their own, so both arguments must be kept between calls.
    splice.value = value;
  }
  return true;
}

}  // namespace dxfcomplete
