// The names a drawing's table lists, each once: DXF compares table names without regard to
// case, so "Hidden" and "HIDDEN" are one linetype, kept as first spelt.
#pragma once

#include <array>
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
  std::size_t Add(std::string_view name) {
    // Entities mostly name one of the few names named just before them (a point's INSERT and
    // its ATTRIBs name their layers in turn): those are looked at before the hash.
    for (std::size_t i = 0; i < recentCount_; ++i) {
      if (recent_[i].name == name) return recent_[i].index;
    }
    return AddByHash(name);
  }
  // The name's index, or npos.
  std::size_t Find(std::string_view name) const;
  const std::vector<std::string>& Names() const { return names_; }
  // Forgets the names added after the first count.
  void Truncate(std::size_t count);

 private:
  struct Recent {
    std::string name;
    std::size_t index = 0;
  };
  std::size_t AddByHash(std::string_view name);
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::size_t> indexes_;  // by the upper-case name
  std::array<Recent, 4> recent_;                          // the names last looked up by hash
  std::size_t recentCount_ = 0;                           // of them in use
  std::size_t nextRecent_ = 0;
};

}  // namespace dxfcomplete
