// The elevations, INSERT by INSERT: its places held until its ATTRIB of the tag is found.
#include "dxfcomplete/elevations.h"

#include "dxfcomplete/names.h"
#include "textio/failure_detail.h"

namespace dxfcomplete {

Elevations::Elevations(std::string_view zTag, const std::string& name)
    : zTag_(UpperAscii(zTag)), name_(name) {}

void Elevations::Take(const Group& group) {
  if (group.code == 0) {
    // An entity other than an ATTRIB ends an INSERT held with its ATTRIBs.
    if (group.value != "ATTRIB" || !holding_) {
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
    additions_.push_back({end, 0});
  } else if (entities_ > 1 && (group.code == 1 || group.code == 2)) {
    (group.code == 1 ? attribValue_ : attribTag_) = group.value;
    if (group.code == 1) attribValueLine_ = group.line + 1;
  }
}

void Elevations::Finish(bool drop) {
  if (drop) {
    additions_.clear();
    replacements_.clear();
    attribTag_.clear();
    if (entities_ <= 1) holding_ = false;  // the INSERT itself is left out
  }
  if (holding_) Release();
  holding_ = false;
}

// The entity just read: where its elevation goes, and, for the ATTRIB of the tag (its tag and
// value may come in either order), its value.
void Elevations::FinishEntity() {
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
    const std::size_t first = value_.find_first_not_of(" \t");
    values_.append(value_, first, value_.find_last_not_of(" \t") - first + 1);
    const auto index = static_cast<std::uint32_t>(starts_.size() - 1);
    starts_.push_back(static_cast<std::uint32_t>(values_.size()));
    for (const Place& place : places_) splices_.push_back({place.at, place.replaced, index});
  }
  found_ = false;
  places_.clear();
  entities_ = 0;
}

}  // namespace dxfcomplete
