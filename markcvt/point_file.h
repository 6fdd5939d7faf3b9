// The two inputs of markcvt, read through formats/: the point file, record by record, and the
// description table DC_LAYER that maps description keys to layer names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/description_table.h"
#include "formats/point_line.h"
#include "textio/console.h"

namespace markcvt {

using formats::DescriptionEntry;
using formats::DescriptionTable;
using formats::kMaxDescriptions;
using formats::kNoDescriptionKey;
using formats::kStationKey;
using formats::LayerKey;
using formats::PointRecord;
using formats::ResolveLayerKey;

// Lets name indexes be searched with a string_view.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};
template <class Value>
using NameIndex = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

// The next usable record of the point file open on the channel, or nullopt at its end: blank
// lines and title lines are passed over (formats::ParsePointLine).
std::optional<PointRecord> ReadPointRecord(textio::Console& console, int channel);

// Reads the whole file open on the channel into a table.
DescriptionTable LoadDescriptionTable(textio::Console& console, int channel);

}  // namespace markcvt
