// The run state of sheetcvt, which every phase and every converter works on: the console, the
// names and scales of the run, the layer tables with the layer of the record being converted,
// and the entity counters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sheetcvt/geometry.h"
#include "sheetcvt/tables.h"

namespace textio {
class Console;
}

namespace sheetcvt {

// tnacadla.ndx, the source and entity.sub are read on the input channel; entity.sub and the
// DXF file are written on the output channel.
inline constexpr int kInputChannel = 1;
inline constexpr int kOutputChannel = 2;

// The entity kinds in the order of their markers, which is also the order of the counters.
enum class Kind { kSymbol, kLine, kArc, kText, kTextArc, kFitCurve };
inline constexpr int kKindCount = 6;
inline constexpr std::array<std::string_view, kKindCount> kKindMarkers = {
    "SY:", "LN:", "AR:", "TX:", "TA:", "CV:"};
// Screen columns of the counters on row 13, under the column heading.
inline constexpr std::array<int, kKindCount> kCounterColumns = {6, 19, 31, 44, 58, 72};
inline constexpr int kCounterRow = 13;

struct RunState {
  explicit RunState(textio::Console& runConsole) : console(runConsole) {}
  RunState(const RunState&) = delete;  // layer points into this state's own table
  RunState& operator=(const RunState&) = delete;

  textio::Console& console;
  std::string sourceName;
  std::string outputName;
  SheetScale scale;     // drawing scale and unit, from the header lines
  float acadScale = 0;  // shown only; no value written depends on it
  LayerTable layers;
  // The layer LookupLayer found for the record being converted; its entities are written on it.
  const LayerEntry* layer = &layers[1];
  std::array<std::int16_t, kKindCount> counters{};
};

// The kind whose marker the line is, or -1.
int KindOfMarker(std::string_view line);

// Shows the kind's counter right-aligned in 5 columns at its place on row 13.
void ShowCounter(RunState& state, Kind kind);
// Adds 1 to (subtracts 1 from) the kind's counter and shows it; beyond 16 bits "Overflow".
void CountUp(RunState& state, Kind kind);
void CountDown(RunState& state, Kind kind);

}  // namespace sheetcvt
