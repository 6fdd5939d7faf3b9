// Plain input files on POSIX: open(2), read(2) and pread(2) retried when a signal interrupts
// them, and the snapshots that fstat(2) and stat(2) give.
#include "textio/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "textio/error.h"
#include "textio/file_errors.h"

namespace textio {
namespace {

[[noreturn]] void FailRead(const std::string& name, int error) {
  Fail("cannot read " + name + ": " + std::string(FileErrorMessage(error)));
}

}  // namespace

FileSnapshot SnapshotFrom(const struct stat& info) {
  FileSnapshot snapshot;
  snapshot.identity = IdentityOf(info);
  snapshot.size = static_cast<std::int64_t>(info.st_size);
  snapshot.modifiedNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  snapshot.regular = S_ISREG(info.st_mode);
  return snapshot;
}

FileSnapshot SnapshotOf(const std::string& path, const std::string& name) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) FailRead(name, errno);
  return SnapshotFrom(info);
}

InputFile::InputFile(const std::string& path, std::string name)
    : path_(path), name_(std::move(name)) {
  do {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) FailRead(name_, errno);
  struct stat info;
  const int error = fstat(fd_, &info) == 0 ? (S_ISDIR(info.st_mode) ? EISDIR : 0) : errno;
  if (error != 0) {
    close(fd_);
    FailRead(name_, error);
  }
  snapshot_ = SnapshotFrom(info);
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)),
      name_(std::move(other.name_)),
      fd_(std::exchange(other.fd_, -1)),
      snapshot_(other.snapshot_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    path_ = std::move(other.path_);
    name_ = std::move(other.name_);
    fd_ = std::exchange(other.fd_, -1);
    snapshot_ = other.snapshot_;
  }
  return *this;
}

std::size_t InputFile::Read(char* to, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd_, to, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) FailRead(name_, errno);
  }
}

std::size_t InputFile::ReadAt(std::int64_t offset, char* to, std::size_t size) const {
  for (;;) {
    const ssize_t got = pread(fd_, to, size, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) FailRead(name_, errno);
  }
}

void InputFile::RequireUnchanged(const FileSnapshot& before) const {
  struct stat open, named;
  if (fstat(fd_, &open) != 0) FailRead(name_, errno);
  const bool same = SnapshotFrom(open) == before && stat(path_.c_str(), &named) == 0 &&
                    SnapshotFrom(named) == before;
  if (!same) FailChanged();
}

void InputFile::FailChanged() const {
  Fail("cannot read " + name_ + ": it changed while the run read it");
}

}  // namespace textio
