// The command line: the tail a process was given, its words, and --help and --version.
#include "textio/command_line.h"

#include <cstdio>

#include "textio/text_operations.h"

namespace textio {

// Argument boundaries are lost here: the arguments "a b" and "c" give the tail "a b c", which
// SplitCommandLine would split into three words.
std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail.push_back(' ');
    tail += argv[i];
  }
  return tail;
}

std::optional<int> AnswerInfoRequest(int argc, char** argv, std::string_view programName,
                                     std::string_view usage) {
  if (argc != 2) return std::nullopt;
  const std::string_view request = argv[1];
  if (request == "--help" || request == "-h") {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
  } else if (request == "--version") {
    // The precision bounds the read, as a string_view need not end in a NUL.
    std::printf("%.*s (Tarnel export tools) %s\n", static_cast<int>(programName.size()),
                programName.data(), TARNEL_VERSION);
  } else {
    return std::nullopt;
  }
  // The text may still sit in stdio's buffer, so the flush decides the exit status: 1 when it
  // fails.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

std::vector<std::string> SplitCommandLine(std::string_view commandTail, int maximum) {
  const std::string tail = UpperCase(commandTail);  // the loop passes over leading blanks
  std::vector<std::string> arguments;
  bool inWord = false;
  for (char c : tail) {
    if (c == ' ' || c == '\t') {
      inWord = false;
      continue;
    }
    if (!inWord) {
      // Tested only where a new word begins, so the last one allowed is still taken whole: with
      // maximum 2, "a.dat b.dxf 50" stops at the 5.
      if (static_cast<int>(arguments.size()) == maximum) break;
      arguments.emplace_back();
      inWord = true;
    }
    arguments.back().push_back(c);
  }
  return arguments;
}

}  // namespace textio
