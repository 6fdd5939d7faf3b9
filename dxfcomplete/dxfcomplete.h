// dxfcomplete: a DXF file of entities only into a whole drawing that opens on its own.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dxfcomplete {

// The whole program on its arguments (without the program name): the usage or the version on
// out, or OUTPUT written from INPUT; warnings and the report of a failure on err. Returns the
// exit status: 0, 2 after a misuse of the command line, or 1 after a failure, which leaves no
// OUTPUT and an existing one as it was.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace dxfcomplete
