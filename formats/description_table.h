// DC_LAYER, the description table: which layer the points of each description key go on. A line
// holds the code in columns 1-39 and the layer name from column 40 on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr int kMaxDescriptions = 260;

struct DescriptionEntry {
  std::string code;       // in capitals
  std::string layerName;  // in capitals, may be empty
};

// The codes of DC_LAYER in file order; a code met again keeps its first entry in force.
class DescriptionTable {
 public:
  // Adds the entry of one line: the code in columns 1-39, the layer name from column 40; a line
  // blank in its first 39 columns adds nothing. A 261st entry is "Subscript out of range".
  void AddLine(std::string_view line);
  const std::vector<DescriptionEntry>& Entries() const { return entries_; }
  // The first entry whose code equals the key, or null.
  const DescriptionEntry* Find(std::string_view key) const;

 private:
  std::vector<DescriptionEntry> entries_;
};

struct LayerKey {
  std::string name;
  bool mapped = false;  // the name came from the description table
};

// The table's layer name for the key when it has a non-empty one, else the key itself with
// every blank made "_".
LayerKey ResolveLayerKey(const DescriptionTable& descriptions, std::string_view key);

}  // namespace formats
