// What text records and text-on-arc records share: their first six payload lines, the text
// height and Leroy text style, the move from the reference corner to the insertion point, the
// degree sign and the TEXT entity itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheetcvt/geometry.h"
#include "sheetcvt/run_state.h"

namespace sheetcvt {

struct Lettering {
  std::string key;
  std::int16_t colour = 0;
  std::string text;
  float size = 0;  // lettering size, paper units
};

// Payload lines 1 to 6: layer key, colour, text, an unused whole number, the lettering size and
// an unused number. A colour beyond 16 bits or a size beyond 32-bit reals is "Overflow".
Lettering ReadLettering(RunState& state);

// "L" and the Leroy size nearest below the lettering size (feet: size x 1000; meters: the
// drawing size of the height), e.g. "L80".
std::string TextStyleName(const RunState& state, float size, double height);

// The start of the baseline: the reference corner moved 0.11 h along the azimuth, then 1.22 h
// toward the bottom of the letters. A direction of -1 turns both moves round, for letters whose
// tops face the other way.
SurveyPoint InsertionPoint(const SurveyPoint& corner, double azimuth, double height,
                           double direction);

// The text with every degree sign of the PC character set written the DXF way, "%%d".
std::string DxfTextValue(std::string_view text);

// One TEXT entity on the current layer, turned to the azimuth of its baseline.
void WriteTextEntity(RunState& state, std::int16_t colour, const SurveyPoint& insertion,
                     double height, std::string_view value, double azimuth, std::string_view style);

}  // namespace sheetcvt
