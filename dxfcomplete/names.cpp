// Name lists: a hash of the upper-case names, behind a check of the name added last.
#include "dxfcomplete/names.h"

namespace dxfcomplete {

std::size_t NameList::Add(std::string_view name) {
  if (!names_.empty() && name == last_) return lastIndex_;
  const auto [entry, added] = indexes_.try_emplace(UpperAscii(name), names_.size());
  if (added) names_.emplace_back(name);
  last_ = name;
  lastIndex_ = entry->second;
  return lastIndex_;
}

std::size_t NameList::Find(std::string_view name) const {
  const auto entry = indexes_.find(UpperAscii(name));
  return entry == indexes_.end() ? std::string::npos : entry->second;
}

}  // namespace dxfcomplete
