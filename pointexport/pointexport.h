// pointexport: a Tarnel point file as GIS data (through GDAL) or as LandXML.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pointexport {

// The whole program on its arguments (without the program name): the usage or the version on
// out, or OUTPUT written from INPUT, with warnings, the summary line and the report of a
// failure on err. Returns the exit status: 0, 1 after a failure (no OUTPUT written, an existing
// one as it was), 2 after bad usage. Holds no state between calls.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace pointexport
