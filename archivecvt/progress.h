// What the user sees while the archive converts, and the summary at its end.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "archivecvt/manifest.h"

namespace archivecvt {

class Progress {
 public:
  // On a terminal one line, redrawn in place; else a line per finished file.
  Progress(std::ostream& out, bool terminal, std::size_t total);
  // A file finished: its row, and whether it was converted or looked at anew in this run.
  void Finished(const Row& row, bool unchanged);
  // Redraws the terminal's line (the rate and time left move on while nothing finishes).
  void Tick();
  // The summary: what was converted, what failed (each with its reason: failures of earlier
  // runs among them), what was skipped, and the time; "stopped by SIGINT" when stopSignal.
  void Summary(const std::vector<const Row*>& failed, int stopSignal);

 private:
  void Draw();

  std::ostream& out_;
  bool terminal_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::size_t converted_ = 0;
  std::size_t failed_ = 0;
  std::size_t skipped_ = 0;
  std::size_t unchanged_ = 0;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point drawn_{};
};

}  // namespace archivecvt
