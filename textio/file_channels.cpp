// File channels on POSIX: opening by DOS-style names, what an output may reach (no file another
// channel holds or this run has read, by identity), closing, and deleting by pattern.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "textio/dos_names.h"
#include "textio/error.h"
#include "textio/file_errors.h"
#include "textio/files.h"

namespace textio {
namespace {

int OpenAppending(const std::string& path, bool noFollow, bool& dangling, bool& created);
Channel OpenedChannel(Descriptor fd, bool reading, FileIdentity identity);
std::int64_t LengthOf(const Channel& channel);

}  // namespace

FileChannels::FileChannels() = default;
FileChannels::~FileChannels() = default;  // each descriptor closes with its record

void FileChannels::Open(std::string_view name, FileMode mode, int channel) {
  RequireFree(channel);
  const std::string path = ResolveFileName(name);
  const bool noFollow = NoFollow(path);
  if (mode != FileMode::kInput) {
    // The name's look first, so that a file in use is refused before the open can fail for
    // another reason; the opened file is checked again below.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && InUse(IdentityOf(info), true)) Fail(kFileAlreadyOpen);
  }
  int fd;
  if (mode == FileMode::kAppend) {
    bool dangling = false, created = false;
    fd = OpenAppending(path, noFollow, dangling, created);
    if (dangling) FailMissing(path);
  } else {
    // An output is opened without emptying it: only a file that passes the checks is emptied.
    const int flags = mode == FileMode::kInput ? O_RDONLY : O_WRONLY | O_CREAT;
    fd = OpenInterruptibly(path, flags | (noFollow ? O_NOFOLLOW : 0));
  }
  if (fd < 0) FailOpen(path, errno, noFollow);
  // The locked name must still lead to the locked file: one renamed or replaced meanwhile is
  // another run's, or no run's, and this run's records do not go into it.
  if (lock_.fd.Get() >= 0 && path == lock_.path) {
    struct stat opened, locked;
    if (fstat(fd, &opened) != 0 || fstat(lock_.fd.Get(), &locked) != 0 ||
        !(IdentityOf(opened) == IdentityOf(locked))) {
      CloseAndFail(fd, "Permission denied");
    }
  }
  Adopt(fd, mode, channel, true);
}

Existence FileChannels::OpenForExistenceTest(std::string_view name, int channel) {
  RequireFree(channel);
  const std::string path = ResolveFileName(name);
  const bool noFollow = NoFollow(path);
  bool dangling = false, created = false;
  const int fd = OpenAppending(path, noFollow, dangling, created);
  if (dangling) return Existence::kNothing;
  if (fd < 0) FailOpen(path, errno, noFollow);
  struct stat info;
  const bool known = fstat(fd, &info) == 0;
  Adopt(fd, FileMode::kAppend, channel, false);
  if (Length(channel) > 0) return Existence::kHoldsData;
  // Only the file the test made is removed again, and only while the name still leads to it:
  // an empty file the user keeps there, or one put in its place meanwhile, stays.
  struct stat now;
  if (created && known && lstat(path.c_str(), &now) == 0 && IdentityOf(now) == IdentityOf(info)) {
    unlink(path.c_str());
  }
  Close(channel);
  return Existence::kNothing;
}

int FileChannels::OpenForAppending(const std::string& path) const {
  const int fd = OpenInterruptibly(path, O_WRONLY | O_CREAT | O_APPEND);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) == 0 && InUse(IdentityOf(info), true)) CloseAndFail(fd, kFileAlreadyOpen);
  return fd;
}

void FileChannels::Close(int channel) {
  if (channel < 1 || channel > kMaxFileChannel) Fail(kBadFileNameOrNumber);
  if (!channels_[channel].open) return;
  // The channel is free from here, whatever comes of flushing its buffer and closing its file.
  Channel closing = std::exchange(channels_[channel], Channel{});
  CloseFile(closing);
}

void FileChannels::CloseAll() {
  // Every channel is closed even when one fails; the first failure is then reported.
  std::exception_ptr first;
  for (int channel = 1; channel <= kMaxFileChannel; ++channel) {
    try {
      Close(channel);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void FileChannels::OpenMemory(MemoryInput input, int channel) {
  RequireFree(channel);
  channels_[channel] = OpenedChannel(Descriptor(), true, FileIdentity{});
  channels_[channel].memory = MemorySource{
      std::move(input.bytes), std::clamp<std::size_t>(input.piece, 1, kReadBlock), input.streamed};
}

std::int32_t FileChannels::Length(int channel) {
  std::int64_t length = LengthOf(Get(channel));
  if (length > INT32_MAX) Fail(kOverflow);
  return static_cast<std::int32_t>(length);
}

FileSnapshot FileChannels::Snapshot(int channel) {
  const Channel& open = Get(channel);
  if (open.memory) {
    FileSnapshot snapshot;
    snapshot.size = static_cast<std::int64_t>(open.memory->bytes.size());
    snapshot.regular = !open.memory->streamed;
    return snapshot;
  }
  struct stat info;
  if (fstat(open.fd.Get(), &info) != 0) FailErrno(errno);
  return SnapshotFrom(info);
}

// A name that no longer resolves, or leads nowhere, is a file that is gone: no snapshot.
std::optional<FileSnapshot> FileChannels::SnapshotOfName(std::string_view name) const {
  std::string path;
  try {
    path = ResolveFileName(name);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return SnapshotFrom(info);
}

void FileChannels::DeleteMatching(std::string_view pattern) {
  std::string path = ResolveFileName(pattern);
  auto slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!directory.empty()) {
    struct stat info;
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) Fail(kPathNotFound);
  }
  bool deleted = false;
  for (const std::string& entry : DirectoryEntries(directory)) {
    if (!WildcardMatch(namePattern, entry)) continue;
    std::string full = directory + entry;
    struct stat info;
    if (lstat(full.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    if (unlink(full.c_str()) != 0) FailErrno(errno);
    deleted = true;
  }
  if (!deleted) Fail(kFileNotFound);
}

void FileChannels::FailNoChannel() { Fail(kBadFileNameOrNumber); }

void FileChannels::RequireFree(int channel) const {
  if (channel < 1 || channel > kMaxFileChannel) Fail(kBadFileNameOrNumber);
  if (channels_[channel].open) Fail(kFileAlreadyOpen);
}

void FileChannels::Adopt(int fd, FileMode mode, int channel, bool checkReadFiles) {
  struct stat info;
  if (fstat(fd, &info) != 0) CloseAndFail(fd, FileErrorMessage(errno));
  const FileIdentity identity = IdentityOf(info);
  if (S_ISDIR(info.st_mode)) CloseAndFail(fd, "Path/File access error");
  if (mode != FileMode::kInput && InUse(identity, checkReadFiles)) {
    CloseAndFail(fd, kFileAlreadyOpen);
  }
  // Only a file that holds something is emptied: the file system takes a file emptied this way
  // for one being replaced, and writes all of it out at its close (35 ms of a bench sheet's
  // run, bench/sheetcvt/compare_builds.py), which a file just created never needed.
  if (mode == FileMode::kOutput && S_ISREG(info.st_mode) && info.st_size != 0 &&
      ftruncate(fd, 0) != 0) {
    CloseAndFail(fd, FileErrorMessage(errno));
  }
  if (mode == FileMode::kInput &&
      std::find(readFiles_.begin(), readFiles_.end(), identity) == readFiles_.end()) {
    readFiles_.push_back(identity);
  }
  channels_[channel] = OpenedChannel(Descriptor(fd), mode == FileMode::kInput, identity);
}

bool FileChannels::InUse(FileIdentity identity, bool readFiles) const {
  for (const Channel& channel : channels_) {
    if (channel.open && channel.identity == identity) return true;
  }
  return readFiles && std::find(readFiles_.begin(), readFiles_.end(), identity) != readFiles_.end();
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// open(2), tried again when a signal interrupts it, unless that was Ctrl+C: opening a pipe
// that nobody reads waits until someone does, and the user must be able to stop it.
int OpenInterruptibly(const std::string& path, int flags) {
  for (;;) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
    FailOnBreak();
  }
}

namespace {

// Opens path for appending. A missing file is created in the folder named, never through a
// symlink: a symlink that leads nowhere gives -1 and dangling set, with nothing created.
int OpenAppending(const std::string& path, bool noFollow, bool& dangling, bool& created) {
  const int follow = noFollow ? O_NOFOLLOW : 0;
  for (int attempt = 0;; ++attempt) {
    int fd = OpenInterruptibly(path, O_WRONLY | O_APPEND | follow);
    if (fd >= 0 || errno != ENOENT) return fd;
    // O_EXCL creates nothing where the name is a symlink, wherever it leads.
    fd = OpenInterruptibly(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW);
    created = fd >= 0;
    if (fd >= 0 || errno != EEXIST) return fd;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      dangling = true;
      errno = ENOENT;
      return -1;
    }
    // Something else took the name between the two opens: look again, a few times.
    if (attempt == 3) return fd;
  }
}

// The record of a channel just opened on fd (none for bytes in memory), with its buffers.
Channel OpenedChannel(Descriptor fd, bool reading, FileIdentity identity) {
  Channel channel;
  channel.open = true;
  channel.reading = reading;
  channel.identity = identity;
  channel.fd = std::move(fd);
  if (reading) {
    // Two blocks taken in turn: loading the next never touches the one the last line is in.
    for (auto& block : channel.blocks) block = std::make_unique<char[]>(kReadBlock + kReadSlack);
    channel.lineIndex = std::make_unique<const char*[]>(kLineIndexCapacity);
    channel.window.index = channel.lineIndex.get();
    channel.window.crs = channel.window.crsEnd = channel.window.index;
  } else {
    channel.writeBlock = std::make_unique<char[]>(kWriteBlock);
    channel.writer.data = channel.writeBlock.get();
    channel.writer.capacity = kWriteBlock;
  }
  return channel;
}

std::int64_t LengthOf(const Channel& channel) {
  if (channel.memory) return static_cast<std::int64_t>(channel.memory->bytes.size());
  struct stat info;
  if (fstat(channel.fd.Get(), &info) != 0) FailErrno(errno);
  std::int64_t size = info.st_size;
  if (!channel.reading) size += static_cast<std::int64_t>(channel.writer.used);
  return size;
}

}  // namespace
}  // namespace textio
