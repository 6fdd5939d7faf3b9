// The markcvt program on the process's own terminal, files and printer.
#include "markcvt/markcvt.h"

int main(int argc, char** argv) {
  auto console = textio::Console::ForProcess("markcvt");
  return RunMarkcvt(*console, textio::CommandTail(argc, argv));
}
