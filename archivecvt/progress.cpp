// The terminal's line is redrawn at most ten times a second: a fast archive must not spend its
// time on the terminal.
#include "archivecvt/progress.h"

#include <cstdio>
#include <cstring>

#include "archivecvt/system_processes.h"

namespace archivecvt {

namespace {

// Counts finished files by outcome and reports them on a stream. Each call of Finished adds to the
// counters, then either redraws one status line on a terminal or writes a line for the file. Tick
// redraws between files, and Draw limits how often the terminal is written. Summary closes the run
// from the same counters and the start time taken when the object was made.
std::string Clock(double seconds) {
  const long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

Progress::Progress(std::ostream& out, bool terminal, std::size_t total)
    : out_(out), terminal_(terminal), total_(total) {}

// An unchanged row with status failed counts in both unchanged_ and failed_, so the live line
// includes failures carried over from earlier runs.
void Progress::Finished(const Row& row, bool unchanged) {
  ++done_;
  if (unchanged) {
    ++unchanged_;
    if (row.status == "failed") ++failed_;
  } else if (row.status == "converted") {
    ++converted_;
  } else if (row.status == "failed") {
    ++failed_;
  } else {
    ++skipped_;
  }
  if (terminal_) return Draw();
  // Off a terminal, unchanged files are counted but get no line of their own.
  if (unchanged) return;
  out_ << row.status << ' ' << row.path;
  if (row.status == "converted") {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", row.seconds);
    out_ << " (" << (row.count ? std::to_string(*row.count) + ", " : "") << seconds << ")";
  } else {
    out_ << ": " << row.reason;
  }
  out_ << '\n' << std::flush;
}

void Progress::Tick() {
  if (terminal_ && std::chrono::steady_clock::now() - drawn_ > std::chrono::milliseconds(100)) {
    Draw();
  }
}

void Progress::Draw() {
  const auto now = std::chrono::steady_clock::now();
  // The last file skips the time limit, so the line ends on the full count.
  if (done_ != total_ && now - drawn_ < std::chrono::milliseconds(100)) return;
  drawn_ = now;
  const double elapsed = std::chrono::duration<double>(now - started_).count();
  const double rate = elapsed > 0 ? static_cast<double>(done_) / elapsed : 0;
  std::string line = std::to_string(done_) + " of " + std::to_string(total_) + " files, " +
                     std::to_string(failed_) + " failed";
  // A zero rate would divide by zero below. With 40 of 100 files done in 20 s, the rate is 2.0 and
  // 60 / 2.0 gives "0:30 left".
  if (rate > 0) {
    char text[64];
    std::snprintf(text, sizeof text, ", %.1f files/s, %s left", rate,
                  Clock(static_cast<double>(total_ - done_) / rate).c_str());
    line += text;
  }
  out_ << "\r\033[K" << line << std::flush;
}

void Progress::Summary(const std::vector<const Row*>& failed, int stopSignal) {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  // Returns to the line's start and erases the status line, so the summary takes its place.
  if (terminal_) out_ << "\r\033[K";
  if (stopSignal != 0) {
    out_ << "Stopped by " << sigabbrev_np(stopSignal) << " after " << done_ << " of " << total_
         << " files; the next run goes on from there.\n";
  }
  if (stopSignal == 0 && done_ == unchanged_) {
    out_ << "Nothing to convert: all " << total_ << " files are as the manifest has them.\n";
  }
  // Two lines, so that a terminal of 80 columns never breaks them.
  char seconds[96];
  std::snprintf(seconds, sizeof seconds, "%.1f s\n  (CPU: archivecvt %.2f s, its programs %.2f s)",
                elapsed, OwnCpuSeconds(), ChildrenCpuSeconds());
  out_ << converted_ << " converted, " << failed.size() << " failed, " << skipped_ << " skipped, "
       << unchanged_ << " unchanged, in " << seconds << '\n';
  for (const Row* row : failed) out_ << "  failed: " << row->path << ": " << row->reason << '\n';
  out_ << std::flush;
}

}  // namespace archivecvt
