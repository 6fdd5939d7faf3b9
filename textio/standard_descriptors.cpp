// The standard descriptors of a run started with one of them closed.
#include "textio/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace textio {

void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower descriptors are open, so the lowest free one is fd itself. Without it the
    // screen or the report would land in the first file the run opens: the run does not start.
    if (open("/dev/null", O_RDWR) != fd) _exit(1);
  }
}

}  // namespace textio
