// How a failed file operation is reported: the errno of the system call becomes one of
// textio's run-time error messages here and nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace textio {

// The run-time error message for an errno of a failed file operation.
std::string_view FileErrorMessage(int error);

// The run-time error of a failed file operation.
[[noreturn]] void FailErrno(int error);
// A name that reaches nothing: "File not found" when its folder exists, else "Path not found".
[[noreturn]] void FailMissing(const std::string& path);
// The failure of opening path: a missing file or folder by its own message; a symlink met
// where none is followed (noFollow) is refused by the file system, not a bad name.
[[noreturn]] void FailOpen(const std::string& path, int error, bool noFollow);
// Closes fd, then fails with the message (taken before the close, which may change errno).
[[noreturn]] void CloseAndFail(int fd, std::string_view message);
// "*Break*" when Ctrl+C has come, for the waits of opening and reading that a signal ends.
void FailOnBreak();

}  // namespace textio
