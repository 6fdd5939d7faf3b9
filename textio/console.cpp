// The console's making, on the process or on what a test gives it, and its screen operations.
// Written items are in print_items.cpp, questions and keys in questions.cpp, file channels in
// console_channels.cpp, the end of a run and its report in failure_report.cpp.
#include "textio/console.h"

#include <cstdlib>

#include "textio/printer.h"
#include "textio/standard_descriptors.h"
#include "textio/terminal.h"

namespace textio {

Console::Console(ConsoleSetup setup)
    : programName_(std::move(setup.programName)),
      keyboard_(std::move(setup.keyboard)),
      sink_(std::move(setup.screenSink)),
      screenIsTerminal_(setup.screenIsTerminal),
      reportCopy_(std::move(setup.reportCopy)),
      warnings_(std::move(setup.warnings)),
      screen_(sink_.get()),
      printer_(std::make_unique<Printer>(std::move(setup.printerSetting), files_)),
      files_() {}

Console::~Console() = default;

std::unique_ptr<Console> Console::ForProcess(std::string programName) {
  OpenClosedStandardDescriptors();
  InstallSignalHandlers();
  ConsoleSetup setup;
  setup.programName = std::move(programName);
  bool screenIsTerminal = IsTerminal(1);
  setup.keyboard = IsTerminal(0) ? MakeTerminalKeyboard(0) : MakeStreamKeyboard(0);
  setup.screenSink = screenIsTerminal
                         ? MakeTerminalSink(1)
                         : MakeLogSink([](std::string_view bytes) { WriteToDescriptor(1, bytes); },
                                       /*buffered=*/true);
  setup.screenIsTerminal = screenIsTerminal;
  if (!screenIsTerminal) {
    setup.reportCopy = [](std::string_view bytes) { WriteToDescriptor(2, bytes); };
  }
  setup.warnings = [](std::string_view bytes) { WriteToDescriptor(2, bytes); };
  if (const char* printer = std::getenv("TARNEL_PRINTER")) setup.printerSetting = printer;
  return std::make_unique<Console>(std::move(setup));
}

void Console::RaiseBreak() {
  gBreakRequested = 0;
  Fail(kBreak);
}

// --- Screen ---------------------------------------------------------------------------------

void Console::ClearScreen() {
  CheckBreak();
  screen_.Clear();
}

void Console::MoveCursor(int row, int column) {
  CheckBreak();
  screen_.MoveCursor(row, column);
}

void Console::Beep() {
  CheckBreak();
  if (sink_) sink_->Bell();
}

}  // namespace textio
