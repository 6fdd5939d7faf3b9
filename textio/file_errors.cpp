// The one place where the OS error of a file operation becomes a run-time error of textio, and
// where a Ctrl+C that meets a waiting open or read becomes "*Break*".
#include "textio/file_errors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "textio/break_flag.h"
#include "textio/error.h"

namespace textio {

std::string_view FileErrorMessage(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
      return "Permission denied";
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return "Path/File access error";
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return "Bad file name";
    case EMFILE:
    case ENFILE:
      return "Too many files";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case ENXIO:
    case ENODEV:
      return "Device unavailable";
    default:
      return kDeviceIoError;
  }
}

[[noreturn]] void FailErrno(int error) { Fail(FileErrorMessage(error)); }

// "File not found" when the directory exists, "Path not found" when it does not.
[[noreturn]] void FailMissing(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    struct stat info;
    std::string directory = path.substr(0, slash);
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) Fail(kPathNotFound);
  }
  Fail(kFileNotFound);
}

// The failure of opening path: a missing file or folder by its own message; a symlink met
// where none is followed is refused by the file system, not a bad name.
[[noreturn]] void FailOpen(const std::string& path, int error, bool noFollow) {
  if (error == ENOENT) FailMissing(path);
  if (error == ELOOP && noFollow) Fail("Path/File access error");
  FailErrno(error);
}

// The message is taken before the close, which may change errno.
[[noreturn]] void CloseAndFail(int fd, std::string_view message) {
  close(fd);
  Fail(message);
}

// Ctrl+C while an open or a line is still waiting: "*Break*" now, not only once it has come.
void FailOnBreak() {
  if (gBreakRequested) {
    gBreakRequested = 0;
    Fail(kBreak);
  }
}

}  // namespace textio
