// The fields of a tnacadla.ndx line, and the two look-ups of its entries.
#include "formats/layer_reference.h"

#include <algorithm>

#include "textio/error.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace formats {
namespace {

// Cuts the field before the next blank off the front of rest, both trimmed. A line that has run
// out of blanks has too few fields: "Illegal function call".
std::string_view CutField(std::string_view& rest) {
  const auto blank = rest.find(' ');
  if (blank == std::string_view::npos) textio::Fail(textio::kIllegalFunctionCall);
  const std::string_view field = rest.substr(0, blank);  // rest starts with no blank
  rest = textio::TrimBlanks(rest.substr(blank));
  return field;
}

std::int16_t CutNumberField(std::string_view& rest) {
  return textio::ToInt16(textio::ParseNumber(CutField(rest)));
}

}  // namespace

void LayerReference::AddLine(std::string_view line) {
  std::string_view rest = textio::TrimBlanks(line);
  CutField(rest);  // the leading number, which nothing uses
  const std::string_view key = CutField(rest);
  // A line too short for its key fails as such even beyond the table's end.
  if (lines >= kLayerEntries) textio::Fail(textio::kSubscriptOutOfRange);
  LayerEntry& entry = entries[static_cast<std::size_t>(lines)];
  entry.key = key;
  entry.name = CutField(rest);
  entry.colour = CutNumberField(rest);
  entry.linetype = CutField(rest);
  entry.spare = CutNumberField(rest);
  entry.rest = rest;
  ++lines;
}

const LayerEntry& LookupLayer(const LayerTable& layers, std::string_view key) {
  for (int index = 1; index <= kSearchedEntries; ++index) {
    const std::string& entryKey = layers[index].key;
    // Keys are short and most differ in their first character: that settles most entries
    // before a whole comparison.
    if (entryKey.size() != key.size() || (!key.empty() && entryKey.front() != key.front())) {
      continue;
    }
    if (entryKey == key) return layers[index];
  }
  return layers[1];
}

std::optional<int> FindLayerNamed(const LayerReference& layers, std::string_view name) {
  const int last = std::min(kSearchedEntries, layers.lines - 1);
  for (int index = 1; index <= last; ++index) {
    if (textio::EqualIgnoringCase(layers.entries[index].name, name)) return index;
  }
  return std::nullopt;
}

}  // namespace formats
