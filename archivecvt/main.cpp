// The archivecvt program on the process's own arguments and streams.
#include <iostream>

#include "archivecvt/archivecvt.h"
#include "archivecvt/system_processes.h"
#include "textio/standard_descriptors.h"

int main(int argc, char** argv) {
  // A closed descriptor must not be taken by the manifest or handed to the children as one.
  textio::OpenClosedStandardDescriptors();
  archivecvt::InstallStopSignals();
  const int status = archivecvt::Run(
      std::vector<std::string>(argv + std::min(argc, 1), argv + argc), std::cout, std::cerr);
  if (archivecvt::StopSignal() != 0) archivecvt::EndBySignal(archivecvt::StopSignal());
  return status;
}
