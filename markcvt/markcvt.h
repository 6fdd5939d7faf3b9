// markcvt: a Tarnel point file into a DXF file of point blocks, on layers the user reviews.
#pragma once

#include <string>

#include "textio/console.h"

namespace markcvt {

// The whole program on the console: the run parameters from the command tail (the dialogue when
// it holds no argument), the layer table built, printed and reviewed, then the DXF file.
// Returns the exit status: 0, or 1 after a run-time error report.
int Run(textio::Console& console, const std::string& commandTail);

}  // namespace markcvt
