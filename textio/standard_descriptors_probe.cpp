// A program for standard_descriptors_test: guards descriptors 0 to 2, then opens probe.out as
// an output would be opened and writes into it the descriptor it got, and a warning on stderr.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "textio/standard_descriptors.h"

int main() {
  textio::OpenClosedStandardDescriptors();
  const int fd = open("probe.out", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  const std::string text = "descriptor " + std::to_string(fd) + "\n";
  (void)!write(fd, text.data(), text.size());
  (void)!write(2, "warning\n", 8);
  return close(fd) == 0 ? 0 : 1;
}
