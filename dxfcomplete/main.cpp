// The dxfcomplete program on the process's own arguments and streams.
#include <iostream>

#include "dxfcomplete/dxfcomplete.h"
#include "textio/output_set.h"
#include "textio/standard_descriptors.h"

int main(int argc, char** argv) {
  textio::OpenClosedStandardDescriptors();
  textio::RemoveTemporariesOnSignals();
  return dxfcomplete::Run(std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                          std::cout, std::cerr);
}
