// One source file converted: its programs run one after another in a working folder of its
// own, its outputs moved into DEST when all of them succeeded, its manifest row made.
#pragma once

#include <string>

#include "archivecvt/fork_server_client.h"
#include "archivecvt/manifest.h"
#include "archivecvt/programs.h"
#include "archivecvt/walk.h"

namespace archivecvt {

struct ConversionRequest {
  const SourceFile* file = nullptr;
  std::string workFolder;  // made or emptied here, emptied at the end whatever happens
  std::string destFolder;  // DEST's mirror of the file's folder
  std::string destShown;   // that folder relative to DEST, escaped ("" at the top)
  const Programs* programs = nullptr;
  double timeoutSeconds = 60;
  ForkServer* pointexportServer = nullptr;  // runs pointexport where there is one
};

struct Conversion {
  Row row;
  bool stopped = false;  // a stop signal ended it: no row
};

// The row of the file: converted, failed with the reason, or skipped (a kind that is not
// converted, a start that fails the check, a program missing). A failure leaves none of the
// file's outputs in DEST, so an output that stands there belongs to its converted row.
Conversion Convert(const ConversionRequest& request);

// The extensions a kind's outputs add to the source's name, in the manifest's order.
std::vector<std::string> OutputExtensions(Kind kind, bool withPointexport);

}  // namespace archivecvt
