// The entity counters on row 13, which both passes and every converter keep.
#include "sheetcvt/run_state.h"

#include <charconv>
#include <iterator>

#include "textio/console.h"
#include "textio/error.h"

namespace sheetcvt {

int KindOfMarker(std::string_view line) {
  // Every marker is three bytes ending in a colon; most lines are rejected by their length.
  if (line.size() != 3 || line[2] != ':') return -1;
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (line == kKindMarkers[kind]) return kind;
  }
  return -1;
}

// The counter right-aligned in five columns: the last five characters of five blanks and its
// digits, so that a five-digit negative value loses its sign. Made in place, as the count
// changes twice a record: as strings, the counters cost 2% of a 20,000-record run's
// instructions (8M by callgrind).
void ShowCounter(RunState& state, Kind kind) {
  const int index = static_cast<int>(kind);
  constexpr std::size_t kWidth = 5;
  char text[kWidth + 6] = {' ', ' ', ' ', ' ', ' '};  // and an int16's sign and five digits
  const char* const end = std::to_chars(text + kWidth, std::end(text), state.counters[index]).ptr;
  state.console.MoveCursor(kCounterRow, kCounterColumns[index]);
  state.console.WriteItem(textio::kScreen, std::string_view(end - kWidth, kWidth));
}

namespace {

void AddToCounter(RunState& state, Kind kind, int step) {
  std::int16_t& counter = state.counters[static_cast<int>(kind)];
  const int next = counter + step;
  if (next < INT16_MIN || next > INT16_MAX) textio::Fail(textio::kOverflow);
  counter = static_cast<std::int16_t>(next);
  ShowCounter(state, kind);
}

}  // namespace

void CountUp(RunState& state, Kind kind) { AddToCounter(state, kind, 1); }
void CountDown(RunState& state, Kind kind) { AddToCounter(state, kind, -1); }

}  // namespace sheetcvt
