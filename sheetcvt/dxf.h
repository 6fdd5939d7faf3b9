// How sheetcvt writes the DXF file: group-code and value lines, real values in plain decimal
// notation and angles turned the DXF way.
#pragma once

#include <string>
#include <string_view>

#include "sheetcvt/run_state.h"
#include "textio/console.h"

namespace sheetcvt {

// The value line of a real: plain decimal with a digit before the point (0.25, -0.5, 12.5, 0);
// a small value that its number text writes with an exponent is cut to 14 characters and
// written "0.0" below 2.777E-06. A value that is not finite is "Overflow".
std::string FormatReal(double value);

// A bearing (radians, clockwise from north) as a DXF angle (degrees, counter-clockwise from
// east), not brought into any range.
double AzimuthToDxfAngle(double azimuth);

// The angle less one full turn when it is above pi; otherwise unchanged. Applied once.
double WrapAngle(double angle);

// A bearing as the angle of a DXF group: wrapped once, then turned the DXF way.
double DxfAngle(double azimuth);

// --- Writing the DXF file on the output channel -------------------------------------------
// Each group is written as it is made, so a value that stops the run leaves in the file exactly
// the groups before it; groups whose values are all made go out in one step. Nearly every line
// of the run passes here: a call per group and a group per step cost 10% of a whole run.
// A group-code line (the code right-aligned in three characters, e.g. "  8") and a value line.
inline void WriteGroup(RunState& state, std::string_view code, std::string_view value) {
  state.console.WriteLines(kOutputChannel, {code, value});
}
// A group-code line and the value line FormatReal makes.
void WriteRealGroup(RunState& state, std::string_view code, double value);
// A point's easting and northing as two real groups: " 10" and " 20", say.
void WritePointGroups(RunState& state, std::string_view eastCode, std::string_view northCode,
                      const SurveyPoint& point);
// The " 10"/" 20" groups of the start and the " 11"/" 21" groups of the end of a LINE.
void WriteLineEnds(RunState& state, const SurveyPoint& start, const SurveyPoint& end);
// "  0", the entity type, "  8" and the name of state.layer: how every entity opens.
void WriteEntityStart(RunState& state, std::string_view type);

}  // namespace sheetcvt
