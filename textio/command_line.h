// The command line of a Tarnel program: its tail, the words in it, and the requests for help
// and version that a modern shell user types.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

// The command tail of a process: its arguments joined by single blanks.
std::string CommandTail(int argc, char** argv);

// A command line that is exactly "--help", "-h" or "--version": writes the usage (or the program
// name and version) to stdout and gives exit status 0. Any other command line: nullopt, and the
// program runs as it always has.
std::optional<int> AnswerInfoRequest(int argc, char** argv, std::string_view programName,
                                     std::string_view usage);

// Splits a command tail into at most maximum arguments: leading blanks dropped, a-z made
// capitals, blanks and tabs separating words, quotes meaning nothing.
std::vector<std::string> SplitCommandLine(std::string_view commandTail, int maximum);

}  // namespace textio
