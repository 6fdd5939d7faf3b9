// What text records and text-on-arc records share: their first six payload lines, the text
// height and Leroy text style, the move from the reference corner to the insertion point, the
// degree sign and the TEXT entity itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheetcvt/geometry.h"
#include "sheetcvt/run_state.h"
#include "sheetcvt/trimmed_lines.h"

namespace sheetcvt {

struct Lettering {
  std::string key;
  std::int16_t colour = 0;
  std::string text;
  float size = 0;  // lettering size, paper units
};

// Payload lines 1 to 6: layer key, colour, text, an unused whole number, the lettering size and
// an unused number. A colour beyond 16 bits or a size beyond 32-bit reals is "Overflow".
Lettering ReadLettering(TrimmedLines& input);

// The style number of the lettering size, as a number text: feet, the size x 1000 ("Overflow"
// beyond the 32-bit reals); meters, the whole part of the height at the drawing scale.
std::string StyleNumber(const RunState& state, float size, double height);
// "L" and the style number snapped to the Leroy sizes, e.g. "L80"; beyond 16 bits "Overflow".
std::string TextStyleName(std::string_view styleNumber);

// The start of the baseline: the reference corner moved 0.11 h along the azimuth, then 1.22 h
// toward the bottom of the letters. A direction of -1 turns both moves round, for letters whose
// tops face the other way.
SurveyPoint InsertionPoint(const SurveyPoint& corner, double azimuth, double height,
                           double direction);

// The text with every degree sign of the PC character set written the DXF way, "%%d".
std::string DxfTextValue(std::string_view text);

// How a TEXT on the current layer opens: the entity start and the colour group. A TEXT takes
// its linetype from its layer, so it carries no "  6" group.
void WriteTextStart(RunState& state, std::int16_t colour);
// The rest of the TEXT: where it stands, its height and value, the angle of the azimuth of its
// baseline, and its style.
void WriteTextBody(RunState& state, const SurveyPoint& insertion, double height,
                   std::string_view value, double azimuth, std::string_view style);

}  // namespace sheetcvt
