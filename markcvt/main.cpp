// The markcvt program on the process's own terminal, files and printer.
#include "markcvt/markcvt.h"
#include "textio/command_line.h"

namespace {

constexpr char kUsage[] =
    "Usage: markcvt                                   ask the six questions\n"
    "       markcvt SOURCE TARGET SCALE LEROY DIGITS LAYER [MODE]\n"
    "       markcvt -h | --help | --version\n"
    "Turns a Tarnel point file into a DXF file of POINT block inserts, on layers from\n"
    "DC_LAYER in the current directory, after the layer table printed on\n"
    "TARNEL_PRINTER (default ./printer.txt) has been reviewed and accepted. To see\n"
    "the table during the review, run tail -f on that file in a second terminal.\n";

}  // namespace

int main(int argc, char** argv) {
  // When this yields a status, main returns it before a console is made, so no screen is cleared
  // and no input is opened.
  if (auto status = textio::AnswerInfoRequest(argc, argv, "markcvt", kUsage)) return *status;
  auto console = textio::Console::ForProcess("markcvt");
  // The arguments travel as one string, which Run splits again for itself; its 0 or 1 becomes the
  // exit status of the process.
  return markcvt::Run(*console, textio::CommandTail(argc, argv));
}
