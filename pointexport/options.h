// The command line of pointexport: options, then INPUT and OUTPUT.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pointexport/crs.h"
#include "pointexport/format.h"

namespace pointexport {

struct Options {
  std::string input;
  std::string output;
  std::string dcLayer;              // --dc-layer FILE; empty: every description unmapped
  std::string crs;                  // --crs CRS; empty: no defined system
  std::optional<Format> format;     // --format NAME; none: by OUTPUT's extension
  std::optional<LinearUnit> units;  // --units, for LandXML without a system
  bool skipZeroElevation = false;
  bool overwrite = false;
};

// The options of the arguments (the program name not among them), or nullopt when the run
// ends here: after --help or --version (written on out), or after bad usage (the reason on
// err); status then says 0 or 2.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::ostream& out,
                                    std::ostream& err, int& status);

}  // namespace pointexport
