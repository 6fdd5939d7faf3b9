// Text records: passed over, their payload read and nothing written, until this converter is built.
#include "sheetcvt/converters/converters.h"

namespace sheetcvt {

void ConvertText(RunState& state) {
  CountDown(state, Kind::kText);
  for (int i = 0; i < 9; ++i) ReadField(state);
}

}  // namespace sheetcvt
