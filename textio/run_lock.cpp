// The run lock: the one file a run takes for itself alone, so that two runs in one folder never
// write the same files at once.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "textio/dos_names.h"
#include "textio/error.h"
#include "textio/failure_detail.h"
#include "textio/file_errors.h"
#include "textio/files.h"

namespace textio {

void FileChannels::LockFile(std::string_view name) {
  if (lock_.fd.Get() >= 0) return;
  const std::string path = ResolveFileName(name);
  // Opened as an output is, without emptying it: the run that holds it may be reading it.
  const int fd = OpenInterruptibly(path, O_WRONLY | O_CREAT | O_NOFOLLOW);
  if (fd < 0) FailOpen(path, errno, true);
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  // What a locked file has always answered; the detail says who holds it.
  if (result != 0 && errno == EWOULDBLOCK) {
    close(fd);
    RuntimeError error("Permission denied");
    error.set_detail(Printable(name) + ": another run in this folder is using it");
    throw error;
  }
  // A file system without locks runs as before, one run at a time being the user's care there.
  lock_.fd = Descriptor(fd);
  lock_.path = path;
}

}  // namespace textio
