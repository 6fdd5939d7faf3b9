// Text-on-arc records: passed over, their payload read and nothing written, until this converter is
// built.
#include "sheetcvt/converters/converters.h"

namespace sheetcvt {

void ConvertTextArc(RunState& state) {
  CountDown(state, Kind::kTextArc);
  for (int i = 0; i < 11; ++i) ReadField(state);
}

}  // namespace sheetcvt
