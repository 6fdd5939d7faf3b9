// How sheetcvt uses the tables of formats/ that translate Tarnel layer keys, colours, linetype
// letters and lettering sizes into DXF terms: loading tnacadla.ndx, and the routines through
// which the converters write layers, linetypes, colours and lettering sizes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/builtin_tables.h"
#include "formats/layer_reference.h"

namespace textio {
class Console;
}

namespace sheetcvt {

struct RunState;

using formats::kColourMap;
using formats::kDegreeSign;
using formats::kDxfDegreeSign;
using formats::LayerEntry;
using formats::LayerTable;
using formats::LookupLayer;

// Loads tnacadla.ndx from the current directory on the given channel, then closes it.
// Missing: "File not found"; a line of fewer than seven fields: "Illegal function call"; a
// number field outside 16 bits: "Overflow"; a 262nd line: "Subscript out of range".
LayerTable LoadLayerTable(textio::Console& console, int channel);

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
