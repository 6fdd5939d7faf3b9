// The sheetcvt executable: the process's console and command tail, handed to the program.
#include "sheetcvt/sheetcvt.h"
#include "textio/command_line.h"

namespace {

constexpr char kUsage[] =
    "Usage: sheetcvt                          ask for the names and the scale\n"
    "       sheetcvt SOURCE OUTPUT [SCALE]    convert without questions\n"
    "       sheetcvt -h | --help | --version\n"
    "Converts a Tarnel screen-entity file into a DXF file of entities, on the layers\n"
    "of tnacadla.ndx in the current directory; entity.sub is left there too.\n";

}  // namespace

int main(int argc, char** argv) {
  // An answered request ends the process with its own status, before a console is made.
  if (auto status = textio::AnswerInfoRequest(argc, argv, "sheetcvt", kUsage)) return *status;
  auto console = textio::Console::ForProcess("sheetcvt");
  // Run splits the tail into arguments itself; a tail without arguments starts the dialogue. Its 0
  // or 1 becomes the exit status.
  return sheetcvt::Run(*console, textio::CommandTail(argc, argv));
}
