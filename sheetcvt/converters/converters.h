// One converter per entity kind. The DXF pass calls a converter right after reading its kind
// marker from entity.sub (input); the converter counts its kind down, reads the record's payload
// lines (not the closing "EOR", which the pass skips), finds the record's layer and writes the
// record's entities on it.
#pragma once

#include "sheetcvt/run_state.h"
#include "sheetcvt/trimmed_lines.h"

namespace sheetcvt {

void ConvertSymbol(RunState& state, TrimmedLines& input);   // "SY:"
void ConvertLine(RunState& state, TrimmedLines& input);     // "LN:"
void ConvertArc(RunState& state, TrimmedLines& input);      // "AR:"
void ConvertText(RunState& state, TrimmedLines& input);     // "TX:"
void ConvertTextArc(RunState& state, TrimmedLines& input);  // "TA:"
// "CV:", its points up to and including their "EOR".
void ConvertFitCurve(RunState& state, TrimmedLines& input);

}  // namespace sheetcvt
