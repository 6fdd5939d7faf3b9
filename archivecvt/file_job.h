// What one file of the walk becomes in this run: its row kept from the manifest (unchanged),
// a new row (converted, failed, skipped), or nothing (a stop signal came first).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archivecvt/fork_server_client.h"
#include "archivecvt/manifest.h"
#include "archivecvt/programs.h"
#include "archivecvt/walk.h"

namespace archivecvt {

struct JobSettings {
  std::string dest;        // resolved
  std::string workFolder;  // DEST/.archivecvt
  const Programs* programs = nullptr;
  double timeoutSeconds = 60;
  bool force = false;
  bool retryFailed = false;
  std::vector<std::unique_ptr<ForkServer>>* pointexportServers = nullptr;  // one per worker
};

struct Outcome {
  enum class What { kUnchanged, kNewRow, kStopped } what = What::kNewRow;
  Row row;
};

// The file's outcome; previous is its row of the last run, or null. worker names the working
// folder, one for each worker: made once, emptied after each file, so that no file system pays
// for a folder made and removed per file. A file whose size and checksum match its row is not
// converted again, unless the row failed (--retry-failed), it is forced, or one of its outputs is
// missing from DEST.
Outcome DoFile(const SourceFile& file, const Row* previous, unsigned worker,
               const JobSettings& settings);

}  // namespace archivecvt
