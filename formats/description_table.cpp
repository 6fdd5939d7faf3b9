// The columns of a DC_LAYER line, and the look-up of a key.
#include "formats/description_table.h"

#include <algorithm>

#include "textio/error.h"
#include "textio/text_operations.h"

namespace formats {
namespace {

// Turns fixed-column lines into upper-case pairs of code and layer, then finds a key by scanning
// them in order; the scan compares exactly, so a key must come in capitals and trimmed to match.
constexpr std::size_t kCodeColumns = 39;

}  // namespace

void DescriptionTable::AddLine(std::string_view line) {
  const std::string_view code = textio::TrimBlanks(line.substr(0, kCodeColumns));
  if (code.empty()) return;
  // Tested after the blank-code return, so a full table still accepts blank lines.
  if (entries_.size() == kMaxDescriptions) textio::Fail(textio::kSubscriptOutOfRange);
  // A start past the end makes substr throw, so a line under 39 characters needs the empty view.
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

LayerKey ResolveLayerKey(const DescriptionTable& descriptions, std::string_view key) {
  const DescriptionEntry* entry = descriptions.Find(key);
  // An entry without a layer still ends the search; a later one with the same code is not tried.
  if (entry != nullptr && !entry->layerName.empty()) return {entry->layerName, true};
  LayerKey unmapped{std::string(key), false};
  std::replace(unmapped.name.begin(), unmapped.name.end(), ' ', '_');
  return unmapped;
}

}  // namespace formats
