// The tabulation pass: the source's records, counted by kind, copied into entity.sub without
// their "ET:" lines and with nothing of the records of unknown kinds.
#include "sheetcvt/tabulation_pass.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "sheetcvt/run_state.h"
#include "sheetcvt/trimmed_lines.h"
#include "textio/console.h"
#include "textio/format_using.h"

namespace sheetcvt {

namespace {

// Lines copied after each kind's marker: the payload and the record's "EOR"; a fit curve copies
// its 8 fixed lines here and its points up to "EOR" after them.
constexpr int kCopiedLines[kKindCount] = {7, 11, 12, 10, 12, 8};

void CopyLine(RunState& state, TrimmedLines& source) {
  state.console.WriteLine(kOutputChannel, source.ReadTrimmedLine());
}

// The kinds as the user knows them, for a warning.
constexpr std::string_view kKindNames[kKindCount] = {"symbol", "line",           "arc",
                                                     "text",   "text on an arc", "fit curve"};

// What a record's copy took from the source: the lines copied after the marker, and whether
// its own "EOR" ended it (a fit curve's point list may end at the end of the source instead).
struct RecordCopy {
  int lines = 0;
  bool closedBySource = true;
};

// A fit curve's points, up to and including the next "EOR". At the end of the source the copy
// is closed with "EOR" all the same, so the DXF pass ends its point list where the source ended.
RecordCopy CopyFitCurvePoints(RunState& state, TrimmedLines& source) {
  RecordCopy copy;
  while (source.Line() != "EOR") {
    if (source.AtEnd()) {
      state.console.WriteLine(kOutputChannel, "EOR");
      copy.closedBySource = false;
      break;
    }
    CopyLine(state, source);
    ++copy.lines;
  }
  state.console.WriteLine(kOutputChannel, "EOR");
  return copy;
}

// A record that the end of the source cut off is still copied whole, its missing lines repeating
// the last one read: the DXF pass then makes an entity of them that the drawing never held
// (a circle whose radius is a copied coordinate), so the user is told which record it was.
void WarnIfCutOff(RunState& state, Kind kind, std::int64_t markerLine, const RecordCopy& copy) {
  const std::int64_t lastLine = state.console.LineNumber(kInputChannel);
  const std::int64_t repeated = copy.lines - (lastLine - markerLine);
  if (repeated <= 0 && copy.closedBySource) return;
  const int k = static_cast<int>(kind);
  std::string what = "the " + std::string(kKindNames[k]) + " record (" +
                     std::string(kKindMarkers[k]) + ") here is cut off by the end of the source: ";
  const std::string last = std::to_string(lastLine);
  if (repeated > 1) {
    what += "its last " + std::to_string(repeated) + " lines repeat line " + last;
  } else if (repeated == 1) {
    what += "its last line repeats line " + last;
  } else {
    what += "it is closed after line " + last + " without its EOR";
  }
  state.console.WarnAt(kInputChannel, markerLine, what);
}

}  // namespace

void TabulationPass(RunState& state) {
  textio::Console& console = state.console;
  TrimmedLines source(console, kInputChannel);
  // entity.sub is this run's alone up to the end: a second run in the folder would write its
  // own records into it while the DXF pass reads it.
  console.LockFile("entity.sub");
  console.OpenChannel("entity.sub", textio::FileMode::kOutput, kOutputChannel);
  state.counters = {};
  console.MoveCursor(kCounterRow, 1);
  console.WriteLine(
      textio::kScreen,
      textio::FormatUsing(
          "     #####        #####       #####        #####         #####         #####",
          {std::int16_t{0}, std::int16_t{0}, std::int16_t{0}, std::int16_t{0}, std::int16_t{0},
           std::int16_t{0}}));
  while (!source.AtEnd()) {
    std::string_view line = source.ReadTrimmedLine();
    // At the end of the source the last "ET:" would come back for ever.
    while (line == "ET:" && !source.AtEnd()) line = source.ReadTrimmedLine();
    const int kind = KindOfMarker(line);
    if (kind < 0) continue;
    CountUp(state, static_cast<Kind>(kind));
    const std::int64_t markerLine = console.LineNumber(kInputChannel);
    console.WriteLine(kOutputChannel, line);
    for (int i = 0; i < kCopiedLines[kind]; ++i) CopyLine(state, source);
    RecordCopy copy;
    if (static_cast<Kind>(kind) == Kind::kFitCurve) copy = CopyFitCurvePoints(state, source);
    copy.lines += kCopiedLines[kind];
    // Only the last record can be cut off, so only there is it worth a look.
    if (source.AtEnd()) WarnIfCutOff(state, static_cast<Kind>(kind), markerLine, copy);
  }
  console.WriteLine(kOutputChannel, "EOF");
  console.CloseAll();
}

}  // namespace sheetcvt
