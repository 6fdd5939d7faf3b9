// The two inputs of markcvt: the point file, read record by record, and the description table
// DC_LAYER that maps description keys to layer names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "textio/console.h"

namespace markcvt {

inline constexpr int kMaxDescriptions = 260;
inline constexpr std::string_view kStationKey = "STATION";
inline constexpr std::string_view kNoDescriptionKey = "NODEF";

// Lets name indexes be searched with a string_view.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};
template <class Value>
using NameIndex = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

struct PointRecord {
  std::int16_t number = 0;
  double y = 0;  // north
  double x = 0;  // east
  double elevation = 0;
  std::string description;  // after the fourth comma, trimmed, case kept
  std::string key;          // "NODEF", "STATION" or the description in capitals
};

// The point of one trimmed line, or nullopt when the line is blank or its X and Y are both 0.
// Fewer than four commas is "Illegal function call"; a point number outside the 16-bit range
// is "Overflow".
std::optional<PointRecord> ParsePointLine(std::string_view line);

// The next usable record of the point file open on the channel, or nullopt at its end.
std::optional<PointRecord> ReadPointRecord(textio::Console& console, int channel);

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

// Reads the whole file open on the channel into a table.
DescriptionTable LoadDescriptionTable(textio::Console& console, int channel);

struct LayerKey {
  std::string name;
  bool mapped = false;  // the name came from the description table
};

// The table's layer name for the key when it has a non-empty one, else the key itself with
// every blank made "_".
LayerKey ResolveLayerKey(const DescriptionTable& descriptions, std::string_view key);

}  // namespace markcvt
