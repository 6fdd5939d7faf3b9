// The pointexport program on the process's own arguments and streams.
#include <iostream>

#include "pointexport/pointexport.h"
#include "textio/output_set.h"

int main(int argc, char** argv) {
  textio::RemoveTemporariesOnSignals();
  return pointexport::Run(std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                          std::cout, std::cerr);
}
