// The check is deliberately loose: it tells a Tarnel file from a stray file of the same
// extension (a note, a report), and leaves a bad record further on to the program, whose
// message names its line.
#include "archivecvt/source_kind.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "textio/text_operations.h"

namespace archivecvt {

namespace {

// Sorts files by name and then tests whether the start of a file fits its kind. KindOfName
// compares whole names first and extensions after, ignoring case. CheckStart cuts the text at
// Ctrl+Z, refuses empty or binary content, splits the rest into lines and hands them to the sheet
// or the point check. An empty string means the file passed; otherwise the text is the reason.
bool EndsWith(std::string_view name, std::string_view extension) {
  // The name must be longer than the extension, so a file called just ".txt" does not match.
  return name.size() > extension.size() &&
         textio::EqualIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

// Empty lines are kept, so an index into the result matches the line's place in the file.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// Only the first digit is looked for, after blanks, a sign and a point: " -.5" passes, and so does
// "12abc".
bool StartsWithNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front()));
}

std::string CheckSheet(const std::vector<std::string_view>& lines) {
  for (std::size_t i = 0; i < 2; ++i) {
    // A missing line is treated like one without a colon, so a short file gets the same message.
    const std::size_t colon = i < lines.size() ? lines[i].find(':') : std::string_view::npos;
    if (colon == std::string_view::npos || !StartsWithNumber(lines[i].substr(colon + 1))) {
      return i == 0 ? "not a screen-entity file: line 1 holds no drawing scale"
                    : "not a screen-entity file: line 2 holds no unit flag";
    }
  }
  return {};
}

std::string CheckPoints(const std::vector<std::string_view>& lines) {
  // A title line may come first; a point line must follow within the first few.
  int looked = 0;
  for (std::string_view line : lines) {
    // Blank lines do not use up the five lines looked at.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // Four commas mean at least five fields. The number test keeps out a title such as "FALCON
    // COURT,JOB 2317,CREW 2,14-MAR-1991,TOPO", which has four commas as well.
    if (std::count(line.begin(), line.end(), ',') >= 4 && StartsWithNumber(line)) return {};
    if (++looked == 5) break;
  }
  return "not a point file: no point line among its first lines";
}

}  // namespace

Kind KindOfName(std::string_view name) {
  if (textio::EqualIgnoringCase(name, "tnacadla.ndx")) return Kind::kLayerTable;
  if (textio::EqualIgnoringCase(name, "DC_LAYER")) return Kind::kDescriptionTable;
  if (textio::EqualIgnoringCase(name, "archivecvt.ini")) return Kind::kSettings;
  if (EndsWith(name, ".txf")) return Kind::kSheet;
  if (EndsWith(name, ".txt")) return Kind::kPoints;
  if (EndsWith(name, ".asc")) return Kind::kAsciiPoints;
  return Kind::kOther;
}

const char* KindWord(Kind kind) {
  switch (kind) {
    case Kind::kSheet:
      return "sheet";
    case Kind::kPoints:
      return "points";
    case Kind::kAsciiPoints:
      return "ascii-points";
    case Kind::kLayerTable:
      return "layer-table";
    case Kind::kDescriptionTable:
      return "description-table";
    case Kind::kSettings:
      return "settings";
    // Named instead of a default label, so a compiler that checks switches can point out a kind
    // added later.
    case Kind::kOther:
      break;
  }
  return "other";
}

bool IsConvertible(Kind kind) {
  return kind == Kind::kSheet || kind == Kind::kPoints || kind == Kind::kAsciiPoints;
}

std::string CheckStart(Kind kind, std::string_view start) {
  // Cut first, so that whatever follows Ctrl+Z, NUL bytes included, plays no part in the checks
  // below.
  start = start.substr(0, std::min(start.find('\x1A'), start.size()));
  if (start.find_first_not_of(" \t\r\n") == std::string_view::npos) return "empty file";
  if (start.find('\0') != std::string_view::npos) return "not a text file: it holds NUL bytes";
  const std::vector<std::string_view> lines = Lines(start);
  // Every kind but a sheet gets the point check, so call this for convertible kinds only.
  return kind == Kind::kSheet ? CheckSheet(lines) : CheckPoints(lines);
}

}  // namespace archivecvt
