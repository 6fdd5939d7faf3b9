// The layer reference table and the routines through which the converters write layers,
// linetypes, colours and lettering sizes.
#include "sheetcvt/tables.h"

#include <algorithm>

#include "sheetcvt/dxf.h"
#include "sheetcvt/run_state.h"
#include "sheetcvt/trimmed_lines.h"
#include "textio/console.h"
#include "textio/error.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace sheetcvt {

namespace {

// Cuts the field before the next blank off the front of rest, both trimmed. A line that has run
// out of blanks has too few fields: "Illegal function call".
std::string_view CutField(std::string_view& rest) {
  const auto blank = rest.find(' ');
  if (blank == std::string_view::npos) textio::Fail(textio::kIllegalFunctionCall);
  const std::string_view field = rest.substr(0, blank);  // rest starts with no blank
  rest = TrimBlanks(rest.substr(blank));
  return field;
}

std::int16_t CutNumberField(std::string_view& rest) {
  return textio::ToInt16(textio::ParseNumber(CutField(rest)));
}

}  // namespace

LayerTable LoadLayerTable(textio::Console& console, int channel) {
  LayerTable table;
  console.OpenChannel("tnacadla.ndx", textio::FileMode::kInput, channel);
  TrimmedLines lines(console, channel);
  for (int index = 0; !lines.AtEnd(); ++index) {
    std::string_view rest = lines.ReadTrimmedLine();
    CutField(rest);  // the leading field, which nothing uses
    const std::string_view key = CutField(rest);
    if (index >= kLayerEntries) textio::Fail(textio::kSubscriptOutOfRange);
    LayerEntry& entry = table[index];
    entry.key = key;
    entry.name = CutField(rest);
    entry.colour = CutNumberField(rest);
    entry.linetype = CutField(rest);
    entry.spare = CutNumberField(rest);
    entry.rest = rest;
  }
  console.CloseChannel(channel);
  return table;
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

std::string_view LinetypeValue(const RunState& state, std::string_view letter) {
  if (letter == state.layer->linetype) return {};
  const int index = textio::FirstCode(letter) - 'A';
  if (index < 0 || index >= static_cast<int>(kLinetypeNames.size())) {
    textio::Fail(textio::kSubscriptOutOfRange);
  }
  return kLinetypeNames[index];
}

void EmitLinetype(RunState& state, std::string_view letter) {
  if (const std::string_view name = LinetypeValue(state, letter); !name.empty()) {
    WriteGroup(state, "  6", name);
  }
}

std::string_view ColourValue(const RunState& state, std::int16_t colour) {
  if (colour == state.layer->colour) return {};
  if (colour < 0 || colour >= static_cast<int>(kColourMap.size())) {
    textio::Fail(textio::kSubscriptOutOfRange);
  }
  // The value lines of the 16 colours, made once: a colour group stands in nearly every entity.
  static const std::array<std::string, kColourMap.size()> kColourLines = [] {
    std::array<std::string, kColourMap.size()> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      lines[i] = textio::PrintedNumberText(kColourMap[i]);
    }
    return lines;
  }();
  return kColourLines[static_cast<std::size_t>(colour)];
}

void EmitColour(RunState& state, std::int16_t colour) {
  if (const std::string_view value = ColourValue(state, colour); !value.empty()) {
    WriteGroup(state, " 62", value);
  }
}

void WriteContinuousStart(RunState& state, std::string_view type, std::int16_t colour) {
  WriteEntityStart(state, type);
  WriteGroup(state, "  6", "CONTINUOUS");
  EmitColour(state, colour);
}

std::string SnapDownUnlessLeroySize(std::string_view size) {
  const std::int16_t value = textio::ToInt16(textio::ParseNumber(size));
  if (std::find(kLeroySizes.begin(), kLeroySizes.end(), value) != kLeroySizes.end()) {
    return std::string(size);
  }
  const auto above = std::upper_bound(kLeroySizes.begin(), kLeroySizes.end(), value);
  const std::int16_t snapped = above == kLeroySizes.begin() ? kLeroySizes.front() : *(above - 1);
  return std::string(TrimBlanks(textio::NumberText(snapped)));
}

}  // namespace sheetcvt
