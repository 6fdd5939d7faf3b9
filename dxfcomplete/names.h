// The names a drawing's table lists, each once: DXF compares table names without regard to
// case, so "Hidden" and "HIDDEN" are one linetype, kept as first spelt.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "textio/text_operations.h"

namespace dxfcomplete {

// The name in capitals (ASCII letters only), the form names are compared in.
inline std::string UpperAscii(std::string_view text) { return textio::UpperCase(text); }
// Whether the two are one name, letters compared without regard to case.
using textio::EqualIgnoringCase;

class NameList {
 public:
  // The name's index, added at the end when it is new.
  std::size_t Add(std::string_view name);
  // The name's index, or npos.
  std::size_t Find(std::string_view name) const;
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::size_t> indexes_;  // by the upper-case name
  std::string last_;  // entities mostly name what the one before them named: no lookup then
  std::size_t lastIndex_ = 0;
};

}  // namespace dxfcomplete
