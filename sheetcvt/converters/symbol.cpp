// Symbol records: passed over, their payload read and nothing written, until this converter is
// built.
#include "sheetcvt/converters/converters.h"

namespace sheetcvt {

void ConvertSymbol(RunState& state) {
  CountDown(state, Kind::kSymbol);
  for (int i = 0; i < 6; ++i) ReadField(state);
}

}  // namespace sheetcvt
