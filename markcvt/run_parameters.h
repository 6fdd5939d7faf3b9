// The seven run parameters of markcvt, from the command line or from the six questions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textio/console.h"

namespace markcvt {

// The point file and DC_LAYER are read on the input channel, the DXF file written on the output.
inline constexpr int kInputChannel = 1;
inline constexpr int kOutputChannel = 2;

struct RunParameters {
  std::string sourceName;
  std::string targetName;
  double mapScale = 0;
  float leroySize = 0;  // Leroy units: inches of lettering height times 1000
  std::int16_t elevationDigits = 0;
  std::string defaultLayer;  // preset as new name of unmapped layers; empty: none
  std::int16_t heightMode = 1;
};

// The parameters of the split command line (at least one argument); missing ones are empty or 0.
// The Leroy size is given in inches; elevation digits or a height mode outside the 16-bit range
// is "Overflow".
RunParameters ParametersFromArguments(const std::vector<std::string>& arguments);

// Asks the six questions, each followed by an empty line; the height mode is 1.
RunParameters AskRunParameters(textio::Console& console);

}  // namespace markcvt
