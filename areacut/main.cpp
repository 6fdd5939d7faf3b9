// The areacut program on the process's own terminal and files.
#include "areacut/areacut.h"

int main(int argc, char** argv) {
  auto console = textio::Console::ForProcess("areacut");
  return RunAreacut(*console, textio::CommandTail(argc, argv));
}
