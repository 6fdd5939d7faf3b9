// The pointexport program on the process's own arguments and streams; `pointexport --serve`
// alone is archivecvt's server, taken before the options are parsed (pointexport/serve.h).
#include <iostream>
#include <string_view>

#include "pointexport/pointexport.h"
#include "pointexport/serve.h"
#include "textio/output_set.h"
#include "textio/standard_descriptors.h"

int main(int argc, char** argv) {
  // A closed stderr must not become the temporary output, where warnings would land.
  textio::OpenClosedStandardDescriptors();
  if (argc == 2 && std::string_view(argv[1]) == "--serve") return pointexport::Serve();
  textio::RemoveTemporariesOnSignals();
  return pointexport::Run(std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                          std::cout, std::cerr);
}
