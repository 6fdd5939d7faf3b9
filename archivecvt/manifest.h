// DEST/manifest.csv: one row per source file, sorted by path; and the journal of rows that a run
// appends as each file completes, merged into the manifest at the run's end or the next start.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace archivecvt {

struct Row {
  std::string path;  // relative to SOURCE, as EscapePath writes it
  std::uint64_t size = 0;
  std::string sha256;
  std::string kind;
  std::vector<std::string> outputs;  // relative to DEST, as EscapePath writes them
  std::string status;                // converted, failed or skipped
  std::optional<long long> count;    // entities or points
  double seconds = 0;
  std::string reason;
};

// A path's bytes as text: valid UTF-8 stays, every other byte, a control character and the
// backslash become \xHH; so the form is one to one, and matching a file again is comparing it.
std::string EscapePath(std::string_view bytes);

// One CSV line (LF-ended), fields quoted where they hold a comma, quote or line end.
std::string FormatRow(const Row& row);
// The rows of manifest text, by path: a later row of a path replaces an earlier one. A line
// that is not a whole row (a journal cut off by a power cut) is left out.
void ParseRows(std::string_view text, std::map<std::string, Row>& rows);
// The manifest text of rows, the header first, in path order.
std::string FormatManifest(const std::map<std::string, Row>& rows);

}  // namespace archivecvt
