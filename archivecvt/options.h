// archivecvt's command line: options, then SOURCE and DEST.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "archivecvt/settings.h"

namespace archivecvt {

struct Options {
  bool help = false;
  bool version = false;
  unsigned jobs = 0;  // 0: the CPUs this process may use
  double timeoutSeconds = 60;
  bool force = false;
  bool retryFailed = false;
  std::string layers;  // --layers FILE: the layer table of every conversion
  Settings settings;
  std::string source;
  std::string dest;
};

// The options of the arguments (the program name not among them). Bad usage throws UsageError
// saying what is wrong; --help and --version ask for nothing else.
Options ParseOptions(const std::vector<std::string>& arguments);

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

extern const char kUsage[];

}  // namespace archivecvt
