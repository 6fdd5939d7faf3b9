// Descriptors 0 to 2 guarded for every program: the first call of each main, before anything
// is opened.
#pragma once

namespace textio {

// Opens /dev/null onto each of descriptors 0 to 2 that is closed, so that no file the run opens
// takes the place of the screen, the keyboard or the report (a run started with 2>&- would
// write its warnings into its output). Without the null device the run does not start: exit 1.
void OpenClosedStandardDescriptors();

}  // namespace textio
