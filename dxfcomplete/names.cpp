// Name lists: a hash of the upper-case names, behind a slot of the name last looked up.
#include "dxfcomplete/names.h"

#include "textio/text_operations.h"

namespace dxfcomplete {

std::size_t NameList::AddByHash(std::string_view name) {
  const auto [entry, added] = indexes_.try_emplace(textio::UpperCase(name), names_.size());
  if (added) names_.emplace_back(name);
  Recent& recent = recent_[Slot(name)];
  recent.name = name;
  recent.index = entry->second;
  recent.used = true;
  return entry->second;
}

std::size_t NameList::Find(std::string_view name) const {
  const auto entry = indexes_.find(textio::UpperCase(name));
  return entry == indexes_.end() ? std::string::npos : entry->second;
}

void NameList::Truncate(std::size_t count) {
  while (names_.size() > count) {
    indexes_.erase(textio::UpperCase(names_.back()));
    names_.pop_back();
  }
  recent_ = {};
}

}  // namespace dxfcomplete
