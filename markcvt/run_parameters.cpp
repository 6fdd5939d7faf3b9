// Taking markcvt's run parameters from the command line or the dialogue.
#include "markcvt/run_parameters.h"

#include "textio/number_text.h"
#include "textio/parse_number.h"

namespace markcvt {

// Arguments are taken by position, so a parameter can be left out only together with those after
// it, or given as an empty text.
RunParameters ParametersFromArguments(const std::vector<std::string>& arguments) {
  const auto argument = [&](std::size_t i) -> std::string {
    // Counts from 1, so i must not be 0. Past the end it gives an empty text, which ParseNumber
    // turns into 0.
    return i <= arguments.size() ? arguments[i - 1] : std::string();
  };
  RunParameters parameters;
  parameters.sourceName = argument(1);
  parameters.targetName = argument(2);
  parameters.mapScale = textio::ParseNumber(argument(3));
  // Inches become Leroy units here: 0.08 gives 80. The product is formed in double and narrowed
  // once, at the end.
  parameters.leroySize = textio::ToSingle(textio::ParseNumber(argument(4)) * 1000);
  parameters.elevationDigits = textio::ToInt16(textio::ParseNumber(argument(5)));
  parameters.defaultLayer = argument(6);
  // A missing seventh argument gives 0, not the 1 preset in RunParameters, and mode 0 makes the
  // block sizes a hundredth.
  parameters.heightMode = textio::ToInt16(textio::ParseNumber(argument(7)));
  return parameters;
}

RunParameters AskRunParameters(textio::Console& console) {
  // Every answer is followed by an empty line.
  const auto spaced = [&](auto answer) {
    // The answer is an argument of this lambda, so the question has been asked and answered before
    // the empty line is written.
    console.EndLine(textio::kScreen);
    return answer;
  };
  RunParameters parameters;
  parameters.sourceName =
      spaced(console.AskText("Complete Name (with Path) for Tarnel Source File "));
  parameters.targetName = spaced(console.AskText("Complete Name (with Path) for Target DXF File "));
  parameters.mapScale =
      spaced(console.AskDouble("Scale of map you will import to ( 1 in. = 50ft. as 50) "));
  // Asked in Leroy units, so there is no factor of 1000 as on the command line: the user types 80,
  // not 0.08.
  parameters.leroySize =
      spaced(console.AskSingle("Leroy text size you want labels ( 60 , 80 , 100 , etc. ) "));
  parameters.elevationDigits =
      spaced(console.AskInt16("Digits to right of decimal on elevations (1 , 2 , 3 , 4 )"));
  parameters.defaultLayer =
      spaced(console.AskText("Default layer for descriptions not in DC_LAYER table "));
  parameters.heightMode = 1;
  return parameters;
}

}  // namespace markcvt
