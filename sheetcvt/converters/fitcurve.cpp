// Fit-curve records: passed over, their payload and points read and nothing written, until this
// converter is built.
#include "sheetcvt/converters/converters.h"
#include "textio/console.h"

namespace sheetcvt {

void ConvertFitCurve(RunState& state) {
  CountDown(state, Kind::kFitCurve);
  for (int i = 0; i < 8; ++i) ReadField(state);
  // The points run up to "EOR"; the end of entity.sub ends them too.
  while (!state.console.AtEnd(kInputChannel) && ReadField(state) != "EOR") {
    if (!state.console.AtEnd(kInputChannel)) ReadField(state);
  }
}

}  // namespace sheetcvt
