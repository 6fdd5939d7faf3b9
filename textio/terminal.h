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
// Writes bytes to a descriptor, as a redirected screen's log does.
void WriteToDescriptor(int fd, std::string_view bytes);

// Ctrl+C sets gBreakRequested, which the console turns into "*Break*" at its next step; fatal
// signals restore the terminal before the process dies.
void InstallSignalHandlers();

}  // namespace textio
