// Reading Tarnel point files and the description table DC_LAYER.
#include "markcvt/point_file.h"

#include <algorithm>

#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace markcvt {
namespace {

constexpr std::size_t kCodeColumns = 39;
constexpr std::size_t kStationColumns = 31;  // a "+" beyond these is part of the text

// The station test comes before the capitals, so a description with a "+" near its start gives up
// its own text as key: "IP 10+50" becomes STATION and shares one layer with every other station.
std::string DescriptionKey(std::string_view description) {
  if (description.empty()) return std::string(kNoDescriptionKey);
  if (description.substr(0, kStationColumns).find('+') != std::string_view::npos) {
    return std::string(kStationKey);
  }
  return textio::UpperCase(description);
}

}  // namespace

std::optional<PointRecord> ParsePointLine(std::string_view rawLine) {
  const std::string_view line = textio::TrimBlanks(rawLine);
  if (line.empty()) return std::nullopt;

  // The four numeric fields end at the first four commas; the description may hold more.
  std::size_t commas[4];
  std::size_t from = 0;
  for (std::size_t& comma : commas) {
    comma = line.find(',', from);
    // This comes before the coordinates are looked at, so a title line needs its four commas too:
    // "TITLE,LINE,,," is skipped later, while "TITLE" alone stops the run.
    if (comma == std::string_view::npos) textio::Fail(textio::kIllegalFunctionCall);
    from = comma + 1;
  }
  const auto field = [&](int i) {
    // In "1,10,20,30,A" the commas stand at 1, 4, 7 and 10, so field 1 starts at 2 and is 4 - 2 =
    // 2 characters long: "10".
    const std::size_t start = i == 0 ? 0 : commas[i - 1] + 1;
    return line.substr(start, commas[i] - start);
  };

  PointRecord record;
  // The number is converted before the 0,0 test, so one out of range fails even on a line that
  // would be skipped. Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
  record.number = textio::ToInt16(textio::ParseNumber(field(0)));
  record.y = textio::ParseNumber(field(1));
  record.x = textio::ParseNumber(field(2));
  record.elevation = textio::ParseNumber(field(3));
  // Title lines have words for coordinates, so they arrive here as the point 0,0.
  if (record.x == 0 && record.y == 0) return std::nullopt;
  record.description = std::string(textio::TrimBlanks(line.substr(commas[3] + 1)));
  record.key = DescriptionKey(record.description);
  return record;
}

std::optional<PointRecord> ReadPointRecord(textio::Console& console, int channel) {
  while (!console.AtEnd(channel)) {
    if (auto record = ParsePointLine(console.ReadLineView(channel))) return record;
  }
  return std::nullopt;
}

void DescriptionTable::AddLine(std::string_view line) {
  const std::string_view code = textio::TrimBlanks(line.substr(0, kCodeColumns));
  if (code.empty()) return;
  // Tested after the blank check, so blank lines may still follow the last entry of a full table.
  if (entries_.size() == kMaxDescriptions) textio::Fail(textio::kSubscriptOutOfRange);
  // A line shorter than the code column has no position 39 to cut from, and substr would throw
  // there; its layer name is left empty instead.
  const std::string_view layer = line.size() > kCodeColumns
                                     ? textio::TrimBlanks(line.substr(kCodeColumns))
                                     : std::string_view();
  entries_.push_back({textio::UpperCase(code), textio::UpperCase(layer)});
}

const DescriptionEntry* DescriptionTable::Find(std::string_view key) const {
  for (const DescriptionEntry& entry : entries_) {
    if (entry.code == key) return &entry;
  }
  return nullptr;
}

DescriptionTable LoadDescriptionTable(textio::Console& console, int channel) {
  DescriptionTable table;
  while (!console.AtEnd(channel)) table.AddLine(console.ReadLineView(channel));
  return table;
}

LayerKey ResolveLayerKey(const DescriptionTable& descriptions, std::string_view key) {
  const DescriptionEntry* entry = descriptions.Find(key);
  // Find stops at the first entry of a code, so an empty layer name there hides a later one: after
  // "EP" with none and "EP" with "PAVE", the key EP stays EP and unmapped.
  if (entry != nullptr && !entry->layerName.empty()) return {entry->layerName, true};
  LayerKey unmapped{std::string(key), false};
  std::replace(unmapped.name.begin(), unmapped.name.end(), ' ', '_');
  return unmapped;
}

}  // namespace markcvt
