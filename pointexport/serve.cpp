// The drivers are registered before the first fork, so every child inherits them; each child
// removes its own temporaries on a signal, as a pointexport started for one file does.
#include "pointexport/serve.h"

#include <iostream>

#include "pointexport/gdal_sink.h"
#include "pointexport/pointexport.h"
#include "textio/fork_server.h"
#include "textio/output_set.h"

namespace pointexport {

int Serve() {
  RegisterGdalDrivers();
  return textio::ServeForks([](const std::vector<std::string>& arguments) {
    textio::RemoveTemporariesOnSignals();
    return Run(arguments, std::cout, std::cerr);
  });
}

}  // namespace pointexport
