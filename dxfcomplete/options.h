// The command line of dxfcomplete: options, then INPUT and OUTPUT.
#pragma once

#include <string>
#include <vector>

namespace dxfcomplete {

struct Options {
  bool help = false;
  bool version = false;
  std::string layers;  // --layers FILE; empty: none
  double scale = 1;    // --scale N, the map scale, as $LTSCALE
  std::string zFrom;   // --z-from TAG; empty: none
  std::string input;
  std::string output;
};

// The options of the arguments (the program name not among them). An unknown option, an option
// without its value, a scale that is not a positive number, or other than two names is a
// run-time error saying so; --help or --version ask for nothing else.
Options ParseOptions(const std::vector<std::string>& arguments);

extern const char kUsage[];

}  // namespace dxfcomplete
