// The one way a Tarnel program fails: a run-time error carrying the system's message text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace textio {

// Thrown by every failing operation; only the program's top level (Console::Run) catches it
// and writes the report "<message> in <program>". The detail says where the failure met the
// user's files (a file as named, a line and its start); it never changes the message.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(std::string_view message) : std::runtime_error(std::string(message)) {}
  const std::string& detail() const { return detail_; }
  void set_detail(std::string detail) { detail_ = std::move(detail); }

 private:
  std::string detail_;
};

[[noreturn]] inline void Fail(std::string_view message) { throw RuntimeError(message); }

// Gives a caught error the detail that describe(error) makes, when it has none yet (the
// innermost place knows best); the caller then throws it on. A describe that fails, or gives the
// empty text, leaves the error without one.
template <class Describe>
void AddDetail(RuntimeError& error, Describe&& describe) noexcept {
  if (!error.detail().empty()) return;
  try {
    error.set_detail(describe(static_cast<const RuntimeError&>(error)));
  } catch (...) {
    // The failure in flight is the one to report.
  }
}

// Runs action; a RuntimeError it throws goes on as it is, given AddDetail's detail.
template <class Action, class Describe>
decltype(auto) WithDetail(Action&& action, Describe&& describe) {
  try {
    return action();
  } catch (RuntimeError& error) {
    AddDetail(error, describe);
    throw;
  }
}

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
inline constexpr std::string_view kDeviceIoError = "Device I/O error";
inline constexpr std::string_view kBreak = "*Break*";
// A source that a program reads twice turned out to be a pipe or a device, which the first
// reading has used up.
inline constexpr std::string_view kSourceReadOnce = "Source file cannot be read twice";

}  // namespace textio
