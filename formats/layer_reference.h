// tnacadla.ndx, the layer reference table: a line per entry, "number key layer colour linetype
// pen description", fields separated by blanks, the description taking the rest of the line.
// The file's first line is entry 0, which no look-up reaches; entries 1 to 256 are searched;
// entries 257 to 260 are read and kept; a 262nd line is refused. The programs read the lines
// themselves and hand them to AddLine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formats {

// One line of tnacadla.ndx. Entries that were not loaded hold empty texts and zeros.
struct LayerEntry {
  std::string key;          // Tarnel layer key, compared exactly with an entity's key
  std::string name;         // DXF layer name
  std::int16_t colour = 0;  // the layer's own Tarnel colour number
  std::string linetype;     // the layer's own linetype letter text
  std::int16_t spare = 0;   // the pen; read and kept, nothing depends on it
  std::string rest;         // the rest of the line; read and kept
};

inline constexpr int kLayerEntries = 261;     // entries 0 to 260
inline constexpr int kSearchedEntries = 256;  // entries 1 to 256 take part in a look-up
using LayerTable = std::array<LayerEntry, kLayerEntries>;

struct LayerReference {
  LayerTable entries;
  int lines = 0;  // the lines added, so entries 0 to lines - 1 are loaded

  // Stores the file's next line (its line number is lines + 1) in its entry, trimmed of blanks
  // at both ends. A line of fewer than seven fields, an empty one included: "Illegal function
  // call"; a number field beyond 16 bits: "Overflow"; a 262nd line of two fields or more:
  // "Subscript out of range".
  void AddLine(std::string_view line);
};

// The first of entries 1 to 256 whose key equals the given key; entry 1 when none does.
const LayerEntry& LookupLayer(const LayerTable& layers, std::string_view key);

// The index of the first loaded entry of 1 to 256 whose layer name equals the given name without
// regard to case; its line in the file is one more. nullopt when none does.
std::optional<int> FindLayerNamed(const LayerReference& layers, std::string_view name);

}  // namespace formats
