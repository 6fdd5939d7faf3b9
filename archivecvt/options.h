// archivecvt's command line: options, then SOURCE and DEST.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archivecvt/settings.h"

namespace archivecvt {

struct Options {
  unsigned jobs = 0;  // 0: the CPUs this process may use
  double timeoutSeconds = 60;
  bool force = false;
  bool retryFailed = false;
  std::string layers;  // --layers FILE: the layer table of every conversion
  Settings settings;
  std::string source;
  std::string dest;
};

// Fills options from the arguments (the program name not among them). nullopt: the run goes
// on; else the exit status after --help, --version (0) or a misuse (2), as cli::Parse has it.
std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err);

}  // namespace archivecvt
