// areacut: the points inside a window named by four of its points, copied from a Tarnel ASCII
// point file into a new point file, with a list of their point numbers.
#pragma once

#include <string>

#include "textio/console.h"

namespace areacut {

// Runs the whole dialogue and both passes on the console; areacut takes no arguments, so the
// command tail is not read. Returns the exit status: 0 at a normal end, 1 after an error report.
int Run(textio::Console& console, const std::string& commandTail);

}  // namespace areacut
