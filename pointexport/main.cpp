// The pointexport program on the process's own arguments and streams.
#include <iostream>

#include "pointexport/output_commit.h"
#include "pointexport/pointexport.h"

int main(int argc, char** argv) {
  pointexport::RemoveTemporariesOnSignals();
  return pointexport::Run(std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                          std::cout, std::cerr);
}
