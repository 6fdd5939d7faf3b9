// The sheetcvt executable: the process's console and command tail, handed to the program.
#include "sheetcvt/sheetcvt.h"

int main(int argc, char** argv) {
  auto console = textio::Console::ForProcess("sheetcvt");
  return sheetcvt::RunSheetcvt(*console, textio::CommandTail(argc, argv));
}
