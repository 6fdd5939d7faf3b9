// sheetcvt: converts a Tarnel screen-entity file into a DXF file of one ENTITIES section.
#pragma once

#include <string>

#include "textio/console.h"

namespace sheetcvt {

// Runs the whole program on the console with the given command tail (source name, output name,
// AutoCAD scale; none for the dialogue). Returns the exit status: 0, or 1 after the report.
int Run(textio::Console& console, const std::string& commandTail);

}  // namespace sheetcvt
