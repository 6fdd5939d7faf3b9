// OUTPUT and the side files written with it, made in a fresh folder beside OUTPUT and moved into
// place only when whole, so a failed or interrupted run leaves what stood there before.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pointexport {

class OutputCommit {
 public:
  // Refuses, as a run-time error and before anything is written: an OUTPUT or side file that
  // is not a regular file, one that is any of reads (by identity, whatever the name or link),
  // and one that exists when overwrite is false. Then makes the folder for the new files.
  OutputCommit(const std::string& output, const std::vector<std::string>& sides,
               const std::vector<std::string>& reads, bool overwrite);
  ~OutputCommit();  // removes the folder and what is in it unless Commit has run
  OutputCommit(const OutputCommit&) = delete;
  OutputCommit& operator=(const OutputCommit&) = delete;

  // Where the writer creates OUTPUT (its side files beside it, with their own names).
  std::string Path() const { return (folder_ / target_.filename()).string(); }
  // Moves every file written into place (an old side file that this run did not write is
  // removed, so no stale .prj describes the new file) and removes the folder.
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> group_;  // OUTPUT and its side files, as they will stand
  std::vector<std::string> removable_;        // what a signal removes, made before it comes
  bool committed_ = false;
};

// Handles SIGINT, SIGTERM and SIGHUP for the process (one ignored at the start stays ignored):
// the files of the OutputCommit in progress are removed, then the signal ends the process.
void RemoveTemporariesOnSignals();

}  // namespace pointexport
