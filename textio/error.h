// The one way a Tarnel program fails: a run-time error carrying the system's message text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace textio {

// Thrown by every failing operation; only the program's top level (Console::Run) catches it
// and writes the report "<message> in <program>".
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(std::string_view message) : std::runtime_error(std::string(message)) {}
};

[[noreturn]] inline void Fail(std::string_view message) { throw RuntimeError(message); }

// The messages that more than one place raises.
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kSubscriptOutOfRange = "Subscript out of range";
inline constexpr std::string_view kTypeMismatch = "Type mismatch";
inline constexpr std::string_view kBadFileNameOrNumber = "Bad file name or number";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kBadFileMode = "Bad file mode";
inline constexpr std::string_view kFileAlreadyOpen = "File already open";
inline constexpr std::string_view kInputPastEnd = "Input past end of file";
inline constexpr std::string_view kBreak = "*Break*";
// A source that a program reads twice turned out to be a pipe or a device, which the first
// reading has used up.
inline constexpr std::string_view kSourceReadOnce = "Source file cannot be read twice";

}  // namespace textio
