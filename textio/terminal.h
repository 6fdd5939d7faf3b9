// The process's own terminal and standard streams: VT100 screen output, the keyboard in
// cooked and raw mode, and the signals that end a program.
#pragma once

#include <memory>

#include "textio/console.h"

namespace textio {

bool IsTerminal(int fd);

// The screen drawn on a VT100/ANSI terminal, rows 1-24 as the scroll region.
std::unique_ptr<ScreenSink> MakeTerminalSink(int fd);
// Answers and keys from a terminal: cooked lines echoed by the terminal, keys in raw mode.
std::unique_ptr<Keyboard> MakeTerminalKeyboard(int fd);
// Answers as lines and keys as single bytes of a redirected input.
std::unique_ptr<Keyboard> MakeStreamKeyboard(int fd);
// Writes bytes to a descriptor, as a redirected screen's log does; false when a write fails
// (the rest is not written).
bool WriteToDescriptor(int fd, std::string_view bytes);

// Ctrl+C, SIGTERM and SIGHUP set gBreakRequested, which the console turns into "*Break*" at its
// next step; a file-size limit makes writes fail instead of killing the process; Ctrl+Z gives the
// terminal back as it was and continuing takes up the program's modes again; fatal signals
// restore the terminal before the process dies. Signals ignored at start stay ignored.
void InstallSignalHandlers();
// True once SIGTERM or SIGHUP has asked the run to end: nobody may be there to press a key.
bool EndRequestedBySignal();

}  // namespace textio
