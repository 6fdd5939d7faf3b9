// The tabulation pass: the source's records, counted by kind, copied into entity.sub without
// their "ET:" lines and with nothing of the records of unknown kinds.
#include "sheetcvt/tabulation_pass.h"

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

// A fit curve's points, up to and including the next "EOR". At the end of the source the copy
// is closed with "EOR" all the same, so the DXF pass ends its point list where the source ended.
void CopyFitCurvePoints(RunState& state, TrimmedLines& source) {
  while (source.Line() != "EOR") {
    if (source.AtEnd()) {
      state.console.WriteLine(kOutputChannel, "EOR");
      break;
    }
    CopyLine(state, source);
  }
  state.console.WriteLine(kOutputChannel, "EOR");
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
    console.WriteLine(kOutputChannel, line);
    for (int i = 0; i < kCopiedLines[kind]; ++i) CopyLine(state, source);
    if (static_cast<Kind>(kind) == Kind::kFitCurve) CopyFitCurvePoints(state, source);
  }
  console.WriteLine(kOutputChannel, "EOF");
  console.CloseAll();
}

}  // namespace sheetcvt
