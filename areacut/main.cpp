// The areacut program on the process's own terminal and files.
#include "areacut/areacut.h"
#include "textio/command_line.h"

namespace {

// Repeats the question count and extensions that AskRunParameters uses; keep the two in step.
constexpr char kUsage[] =
    "Usage: areacut                 asks eight questions, then extracts the window\n"
    "       areacut -h | --help | --version\n"
    "Copies the points inside a window of four named points from a Tarnel ASCII point\n"
    "file (NAME.asc) into a new point file, and lists their numbers in a .pts file.\n";

}  // namespace

int main(int argc, char** argv) {
  // A help or version request ends here, before the console exists or a question is asked.
  if (auto status = textio::AnswerInfoRequest(argc, argv, "areacut", kUsage)) return *status;
  auto console = textio::Console::ForProcess("areacut");
  // Status 0 also covers a missing source file; 1 follows an error report.
  return areacut::Run(*console, textio::CommandTail(argc, argv));
}
