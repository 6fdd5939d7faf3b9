// archivecvt: a whole archive of Tarnel jobs converted side by side, with a manifest.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace archivecvt {

// Runs archivecvt on the arguments (the program name not among them): progress and summary on
// out, errors on err. 0 when no file failed, 1 when any did or the run could not start, 2 on
// bad usage. A stop signal (see InstallStopSignals) ends the run early: every finished row
// is kept, the children are ended and the working folders removed.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace archivecvt
