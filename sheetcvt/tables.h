// The tables that translate Tarnel layer keys, colours, linetype letters and lettering sizes into
// DXF terms: the built-in tables and the layer reference table loaded from tnacadla.ndx.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace textio {
class Console;
}

namespace sheetcvt {

struct RunState;

// DXF linetype names of the letters "A" to "I"; H and I are drawn piece by piece by the line
// and arc converters, so their own name is CONTINUOUS.
inline constexpr std::array<std::string_view, 9> kLinetypeNames = {
    "CONTINUOUS", "DOT",     "HIDDEN",     "DASHED",    "DASHDOT",
    "CENTER",     "PHANTOM", "CONTINUOUS", "CONTINUOUS"};

// DXF colour of each Tarnel colour number 0 to 15.
inline constexpr std::array<std::int16_t, 16> kColourMap = {0,  2,  6,  1, 4,  3,  5,  8,
                                                            15, 10, 14, 9, 12, 11, 13, 0};

// The Leroy lettering sizes, ascending.
inline constexpr std::array<std::int16_t, 14> kLeroySizes = {40,  50,  60,  80,  100, 120, 140,
                                                             175, 200, 240, 290, 350, 425, 500};

// The degree sign of the PC character set and what the text converters write for it.
inline constexpr std::string_view kDegreeSign = "\xF8";
inline constexpr std::string_view kDxfDegreeSign = "%%d";

// One line of tnacadla.ndx. Entries that were not loaded hold empty texts and zeros.
struct LayerEntry {
  std::string key;          // Tarnel layer key, compared exactly with an entity's key
  std::string name;         // DXF layer name
  std::int16_t colour = 0;  // the layer's own Tarnel colour number
  std::string linetype;     // the layer's own linetype letter text
  std::int16_t spare = 0;   // read and kept; nothing depends on it
  std::string rest;         // the rest of the line; read and kept
};

inline constexpr int kLayerEntries = 261;     // entries 0 to 260
inline constexpr int kSearchedEntries = 256;  // entries 1 to 256 take part in a lookup
using LayerTable = std::array<LayerEntry, kLayerEntries>;

// Loads tnacadla.ndx from the current directory on the given channel, then closes it.
// Missing: "File not found"; a line of fewer than seven fields: "Illegal function call"; a
// number field outside 16 bits: "Overflow"; a 262nd line: "Subscript out of range".
LayerTable LoadLayerTable(textio::Console& console, int channel);

// The first of entries 1 to 256 whose key equals the given key; entry 1 when none does.
const LayerEntry& LookupLayer(const LayerTable& layers, std::string_view key);

// The value of the "  6" group when the letter text differs from state.layer's, else empty; a
// first letter outside "A" to "I" is then "Subscript out of range", an empty text "Illegal
// function call". EmitLinetype writes the group.
std::string_view LinetypeValue(const RunState& state, std::string_view letter);
void EmitLinetype(RunState& state, std::string_view letter);

// The value of the " 62" group when the colour differs from state.layer's, else empty; a
// colour outside 0 to 15 is then "Subscript out of range". EmitColour writes the group.
std::string_view ColourValue(const RunState& state, std::int16_t colour);
void EmitColour(RunState& state, std::int16_t colour);

// How a part drawn CONTINUOUS whatever its layer's linetype opens (a dash of a patterned line,
// a part of a symbol): the entity start, "  6" "CONTINUOUS", and the colour group.
void WriteContinuousStart(RunState& state, std::string_view type, std::int16_t colour);

// The size text, unchanged when its nearest whole number is a Leroy size; otherwise the largest
// Leroy size below it (at least 40, at most 500) as digits. Beyond 16 bits: "Overflow".
std::string SnapDownUnlessLeroySize(std::string_view size);

}  // namespace sheetcvt
