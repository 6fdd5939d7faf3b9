// archivecvt-pointexport: pointexport's start-up (GDAL's 114 libraries, its drivers registered)
// paid once per archivecvt worker; each run is a forked child of its own, so a crash or a hang
// still spoils only that file's row.
#include <gdal.h>

#include <iostream>

#include "archivecvt/fork_server.h"
#include "pointexport/pointexport.h"
#include "textio/output_set.h"

int main() {
  GDALAllRegister();
  return archivecvt::ServeForks([](const std::vector<std::string>& arguments) {
    textio::RemoveTemporariesOnSignals();
    return pointexport::Run(arguments, std::cout, std::cerr);
  });
}
