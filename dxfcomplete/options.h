// The command line of dxfcomplete: options, then INPUT and OUTPUT.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dxfcomplete {

struct Options {
  std::string layers;  // --layers FILE; empty: none
  double scale = 1;    // --scale N, the map scale, as $LTSCALE
  std::string zFrom;   // --z-from TAG; empty: none
  std::string input;
  std::string output;
};

// The options of the arguments (the program name not among them) into options; nullopt: the
// run goes on. Otherwise the run ends with the status returned: 0 after the usage or the
// version on out; 2 after a misuse said on err (an unknown option, an option without its
// value, a scale that is not a positive number, other than two names).
std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err);

}  // namespace dxfcomplete
