// One converter per entity kind. The DXF pass calls a converter right after reading its kind
// marker from entity.sub; the converter counts its kind down, reads the record's payload lines
// (not the closing "EOR", which the pass skips) and writes the record's entities.
#pragma once

#include "sheetcvt/run_state.h"

namespace sheetcvt {

void ConvertSymbol(RunState& state);    // "SY:"
void ConvertLine(RunState& state);      // "LN:"
void ConvertArc(RunState& state);       // "AR:"
void ConvertText(RunState& state);      // "TX:"
void ConvertTextArc(RunState& state);   // "TA:"
void ConvertFitCurve(RunState& state);  // "CV:", its points up to and including their "EOR"

}  // namespace sheetcvt
