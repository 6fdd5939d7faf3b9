// Name lists: a hash of the upper-case names, behind a check of the name added last.
#include "dxfcomplete/names.h"

namespace dxfcomplete {

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

std::size_t NameList::Add(std::string_view name) {
  // The empty check matters for a first name that is itself empty: it equals the initial last_,
  // yet has no index. A name that differs from last_ only in case goes through the hash to the
  // same index.
  if (!names_.empty() && name == last_) return lastIndex_;
  // The size before the append is the new name's index; a known name keeps its entry and its first
  // spelling.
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
