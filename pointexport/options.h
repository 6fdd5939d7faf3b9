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

// Fills options from the arguments (the program name not among them). nullopt: the run goes
// on. Otherwise the exit status, with the usage or the version written on out (0) or the misuse
// on err (2).
std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err);

}  // namespace pointexport
