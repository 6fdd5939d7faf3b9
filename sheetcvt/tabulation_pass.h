// The tabulation pass: the source's records copied into entity.sub, counted by kind on row 13.
#pragma once

namespace sheetcvt {

struct RunState;

// Copies every record of a known kind from the source (open on the input channel, past the two
// header lines) into entity.sub, counting them on row 13; ends with every channel closed.
// A record that the end of the source cuts off is copied as the record rule has it (the lines
// it lacks repeat the last one read), with a warning naming the record's marker line.
// entity.sub stays locked to this run from here to its end: while another run holds it, the
// pass stops with "Permission denied" before writing anything.
void TabulationPass(RunState& state);

}  // namespace sheetcvt
