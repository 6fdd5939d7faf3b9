// The names a drawing's table lists, each once: DXF compares table names without regard to
// case, so "Hidden" and "HIDDEN" are one linetype, kept as first spelt.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dxfcomplete {

class NameList {
 public:
  // The name's index, added at the end when it is new.
  std::size_t Add(std::string_view name) {
    // Entities mostly name a name named shortly before (a point's INSERT and its ATTRIBs name
    // five layers in turn): a slot by length and end letters holds the last such name, looked
    // at before the hash. On the bench/dxfcomplete points the survey takes 8 ms less.
    const Recent& recent = recent_[Slot(name)];
    if (recent.used && recent.name == name) return recent.index;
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
    bool used = false;
  };
  static std::size_t Slot(std::string_view name) {
    if (name.empty()) return 0;
    return (name.size() * 7 + static_cast<unsigned char>(name.front()) * 3 +
            static_cast<unsigned char>(name.back())) %
           kSlots;
  }
  static constexpr std::size_t kSlots = 64;
  std::size_t AddByHash(std::string_view name);
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::size_t> indexes_;  // by the upper-case name
  std::array<Recent, kSlots> recent_;  // the names last looked up by hash, by Slot
};

}  // namespace dxfcomplete
