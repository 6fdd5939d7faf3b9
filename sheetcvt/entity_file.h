// The screen-entity file and entity.sub: the line procedures every reader of them uses, and
// the tabulation pass that copies the source's records into entity.sub, counting them.
#pragma once

#include <string>
#include <string_view>

#include "textio/text_operations.h"

namespace textio {
class Console;
}

namespace sheetcvt {

struct RunState;

// Sets line to the channel's next line, its blanks at both ends trimmed, unless the channel is
// at its end; at the end of the file line keeps its previous text. The line is a view into the
// channel's storage: it holds until the next line is read there (Console::ReadLineView).
void ReadTrimmedLine(textio::Console& console, int channel, std::string_view& line);

// The blanks (code 32 only) at both ends removed.
using textio::TrimBlanks;

// The part after the first colon, trimmed; a text without a colon only trimmed.
std::string_view AfterColon(std::string_view text);

// Copies every record of a known kind from the source (open on the input channel, past the two
// header lines) into entity.sub, counting them on row 13; ends with every channel closed.
// entity.sub stays locked to this run from here to its end: while another run holds it, the
// pass stops with "Permission denied" before writing anything.
void TabulationPass(RunState& state);

}  // namespace sheetcvt
