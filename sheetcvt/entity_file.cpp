// The tabulation pass: the source's records, counted by kind, copied into entity.sub without
// their "ET:" lines and with nothing of the records of unknown kinds.
#include "sheetcvt/entity_file.h"

#include "sheetcvt/run_state.h"
#include "textio/console.h"
#include "textio/format_using.h"
#include "textio/text_operations.h"

namespace sheetcvt {

void ReadTrimmedLine(textio::Console& console, int channel, std::string_view& line) {
  if (!console.AtEnd(channel)) line = console.ReadLineView(channel);
  // Nearly every line has no blank at either end.
  if (!line.empty() && (line.front() == ' ' || line.back() == ' ')) line = TrimBlanks(line);
}

std::string_view AfterColon(std::string_view text) {
  // The colon of a payload line stands within its first few characters, closer than a library
  // search pays for.
  std::size_t colon = 0;
  while (colon < text.size() && text[colon] != ':') ++colon;
  if (colon == text.size()) return TrimBlanks(text);
  return TrimBlanks(text.substr(colon + 1));
}

namespace {

// Lines copied after each kind's marker: the payload and the record's "EOR"; a fit curve copies
// its 8 fixed lines here and its points up to "EOR" after them.
constexpr int kCopiedLines[kKindCount] = {7, 11, 12, 10, 12, 8};

void CopyLine(RunState& state) {
  ReadTrimmedLine(state.console, kInputChannel, state.line);
  state.console.WriteLine(kOutputChannel, state.line);
}

// A fit curve's points, up to and including the next "EOR". At the end of the source the copy
// is closed with "EOR" all the same, so the DXF pass ends its point list where the source ended.
void CopyFitCurvePoints(RunState& state) {
  while (state.line != "EOR") {
    if (state.console.AtEnd(kInputChannel)) {
      state.console.WriteLine(kOutputChannel, "EOR");
      break;
    }
    CopyLine(state);
  }
  state.console.WriteLine(kOutputChannel, "EOR");
}

}  // namespace

void TabulationPass(RunState& state) {
  textio::Console& console = state.console;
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
  while (!console.AtEnd(kInputChannel)) {
    ReadTrimmedLine(console, kInputChannel, state.line);
    // At the end of the source the last "ET:" would come back for ever.
    while (state.line == "ET:" && !console.AtEnd(kInputChannel)) {
      ReadTrimmedLine(console, kInputChannel, state.line);
    }
    const int kind = KindOfMarker(state.line);
    if (kind < 0) continue;
    CountUp(state, static_cast<Kind>(kind));
    console.WriteLine(kOutputChannel, state.line);
    for (int i = 0; i < kCopiedLines[kind]; ++i) CopyLine(state);
    if (static_cast<Kind>(kind) == Kind::kFitCurve) CopyFitCurvePoints(state);
  }
  console.WriteLine(kOutputChannel, "EOF");
  console.CloseAll();
}

}  // namespace sheetcvt
