// Loading the layer reference table, and the routines through which the converters write
// layers, linetypes, colours and lettering sizes.
#include "sheetcvt/tables.h"

#include <algorithm>
#include <array>
#include <utility>

#include "sheetcvt/dxf.h"
#include "sheetcvt/run_state.h"
#include "sheetcvt/trimmed_lines.h"
#include "textio/console.h"
#include "textio/error.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace sheetcvt {

// A line that AddLine refuses ends the load before CloseChannel, so the channel stays open until
// the caller closes it.
LayerTable LoadLayerTable(textio::Console& console, int channel) {
  formats::LayerReference layers;
  console.OpenChannel("tnacadla.ndx", textio::FileMode::kInput, channel);
  // AddLine trims the line itself.
  while (!console.AtEnd(channel)) layers.AddLine(console.ReadLineView(channel));
  console.CloseChannel(channel);
  // A member of a local is not moved implicitly on return; without std::move the whole table would
  // be copied.
  return std::move(layers.entries);
}

std::string_view LinetypeValue(const RunState& state, std::string_view letter) {
  // The whole text is compared before the table is consulted: a layer letter beyond the table
  // passes while the entity repeats it, and "BX" on a "B" layer counts as different.
  if (letter == state.layer->linetype) return {};
  // Just the first character picks the entry: "D" gives 3, "@" gives -1 and "h" gives 39, the last
  // two being refused.
  const int index = textio::FirstCode(letter) - 'A';
  if (index < 0 || index >= static_cast<int>(formats::kLinetypes.size())) {
    textio::Fail(textio::kSubscriptOutOfRange);
  }
  return formats::kLinetypes[static_cast<std::size_t>(index)].name;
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
      // The printed form keeps its blanks, so colour 1 becomes " 2 " and a mapped 0 becomes " 0 ",
      // which is not empty and is still written.
      lines[i] = textio::PrintedNumberText(kColourMap[i]);
    }
    return lines;
  }();
  // The view points into the static array and so outlives the call.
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

// The rounded value only decides; "99.6" rounds to 100, is found and comes back as "99.6", while
// "90" is not found and becomes "80".
std::string SnapDownUnlessLeroySize(std::string_view size) {
  const std::int16_t value = textio::ToInt16(textio::ParseNumber(size));
  const auto& sizes = formats::kLeroySizes;
  if (std::find(sizes.begin(), sizes.end(), value) != sizes.end()) {
    return std::string(size);
  }
  return std::string(TrimBlanks(textio::NumberText(formats::LargestLeroySizeNotAbove(value))));
}

}  // namespace sheetcvt
