// File channels on POSIX: opening by DOS-style names, buffered reading and writing, the line
// rules. The public operations come first; the work on one channel's record follows them.
#include "textio/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "textio/break_flag.h"
#include "textio/byte_mask.h"
#include "textio/dos_names.h"
#include "textio/error.h"
#include "textio/failure_detail.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

constexpr std::size_t kReadBlock = 32 * 1024;
constexpr std::size_t kWriteBlock = 256 * 1024;
constexpr char kCtrlZ = 26;
constexpr std::string_view kStringTooLong = "String too long";

// Opening.
[[noreturn]] void FailErrno(int error);
[[noreturn]] void FailMissing(const std::string& path);
[[noreturn]] void FailOpen(const std::string& path, int error, bool noFollow);
[[noreturn]] void CloseAndFail(int fd, std::string_view message);
FileIdentity IdentityOf(const struct stat& info);
int OpenInterruptibly(const std::string& path, int flags);
int OpenAppending(const std::string& path, bool noFollow, bool& dangling, bool& created);
Channel OpenedChannel(Descriptor fd, bool reading, FileIdentity identity);

// Writing and closing.
void WriteBytes(Channel& channel, std::string_view bytes);
void Flush(Channel& channel);
void CloseFile(Channel& channel);
std::int64_t LengthOf(const Channel& channel);
void WriteAll(int fd, std::string_view bytes);

// Reading.
bool AtEndOfLines(Channel& channel);
void ReadFullLine(Channel& channel, std::string& line);
std::int64_t LinesRead(const Channel& channel);
bool Fill(Channel& channel);
std::size_t ReadFirstBlock(Channel& channel, char* block);
bool CanLookAhead(const Channel& channel);
bool RestHoldsCr(Channel& channel, std::size_t from);
std::size_t ReadSome(Channel& channel, char* to, std::size_t most);
void TakeIndex(ReadWindow& window);
void SkipLineFeed(Channel& channel);
void CheckLength(const std::string& line);
void Append(std::string& line, const char* from, const char* to);
bool Holds(const char* from, std::size_t size, char byte);
void CheckBreak();

}  // namespace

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
      return "Device I/O error";
  }
}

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

void FileChannels::Write(int channel, std::string_view bytes) {
  Channel& open = Get(channel);
  WriteBytes(open, bytes);
  open.writer.column += static_cast<int>(bytes.size());
}

void FileChannels::EndLine(int channel) {
  Channel& open = Get(channel);
  WriteBytes(open, "\r\n");
  open.writer.column = 1;
}

int FileChannels::Column(int channel) {
  Channel& open = Get(channel);
  if (open.reading) Fail(kBadFileMode);
  return open.writer.column;
}

std::string_view FileChannels::SlowReadLineView(int channel) {
  Channel& open = Get(channel);
  ReadFullLine(open, open.lineStore);
  return open.lineStore;
}

bool FileChannels::SlowAtEnd(int channel) { return AtEndOfLines(Get(channel)); }

std::int64_t FileChannels::LineNumber(int channel) { return LinesRead(Get(channel)); }

void FileChannels::OpenMemory(MemoryInput input, int channel) {
  RequireFree(channel);
  channels_[channel] = OpenedChannel(Descriptor(), true, FileIdentity{});
  channels_[channel].memory = MemorySource{
      std::move(input.bytes), std::clamp<std::size_t>(input.piece, 1, kReadBlock), input.streamed};
}

// A regular file: what a second opening reads is what this one reads. A pipe or a device hands
// its bytes out once.
bool FileChannels::CanReadAgain(int channel) { return CanLookAhead(Get(channel)); }

std::int32_t FileChannels::Length(int channel) {
  std::int64_t length = LengthOf(Get(channel));
  if (length > INT32_MAX) Fail(kOverflow);
  return static_cast<std::int32_t>(length);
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

Channel& FileChannels::Get(int channel) {
  if (channel < 1 || channel > kMaxFileChannel || !channels_[channel].open) {
    Fail(kBadFileNameOrNumber);
  }
  return channels_[channel];
}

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

bool IndexLineEnds(ReadWindow& window) {
  const char** out = window.index;
  const char** const last = window.index + kLineIndexCapacity - 64;  // room for one more run
  const char* const end = window.end - 1;  // the last byte's CR is the slow path's
  for (const char* p = window.next; p < end && out <= last; p += 64) {
    std::uint64_t mask = ByteMask(p, window.lineEnd);
    if (std::size_t left = static_cast<std::size_t>(end - p); left < 64) {
      mask &= (std::uint64_t{1} << left) - 1;
    }
    for (; mask != 0; mask &= mask - 1) *out++ = p + std::countr_zero(mask);
  }
  window.linesBefore += window.crs - window.index;  // the lines taken from the index before
  window.crs = window.index;
  window.crsEnd = out;
  return out != window.index;
}

namespace {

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

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// open(2), tried again when a signal interrupts it, unless that was Ctrl+C: opening a pipe
// that nobody reads waits until someone does, and the user must be able to stop it.
int OpenInterruptibly(const std::string& path, int flags) {
  for (;;) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
    CheckBreak();
  }
}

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

void WriteBytes(Channel& channel, std::string_view bytes) {
  if (channel.reading) Fail(kBadFileMode);
  WriteBuffer& writer = channel.writer;
  if (bytes.size() > writer.capacity - writer.used) {
    Flush(channel);
    if (bytes.size() > writer.capacity) {
      WriteAll(channel.fd.Get(), bytes);
      return;
    }
  }
  std::memcpy(writer.data + writer.used, bytes.data(), bytes.size());
  writer.used += bytes.size();
}

void Flush(Channel& channel) {
  WriteBuffer& writer = channel.writer;
  if (channel.reading || writer.used == 0) return;
  std::size_t used = writer.used;
  writer.used = 0;  // what failed to reach the disk is not tried a second time at close
  WriteAll(channel.fd.Get(), std::string_view(writer.data, used));
}

// Flushes and closes the descriptor; a failure to write what was buffered is the run-time
// error. On a failure of the flush, the descriptor closes with the record.
void CloseFile(Channel& channel) {
  Flush(channel);
  const int fd = channel.fd.Release();
  const int result = fd < 0 ? 0 : close(fd);
  if (result != 0 && !channel.reading) FailErrno(errno);
}

std::int64_t LengthOf(const Channel& channel) {
  if (channel.memory) return static_cast<std::int64_t>(channel.memory->bytes.size());
  struct stat info;
  if (fstat(channel.fd.Get(), &info) != 0) FailErrno(errno);
  std::int64_t size = info.st_size;
  if (!channel.reading) size += static_cast<std::int64_t>(channel.writer.used);
  return size;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) FailErrno(errno);
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

bool AtEndOfLines(Channel& channel) {
  if (!channel.reading) Fail(kBadFileMode);
  if (!Fill(channel)) return true;
  return *channel.window.next == kCtrlZ;
}

// The whole line rules; FileChannels::ReadLineView has already tried the common case.
void ReadFullLine(Channel& channel, std::string& line) {
  if (AtEndOfLines(channel)) Fail(kInputPastEnd);
  ReadWindow& window = channel.window;
  line.clear();
  TakeIndex(window);     // next moves on here without the index
  ++window.linesBefore;  // counted before it is whole, so that a failure can name it
  while (Fill(channel)) {
    CheckBreak();
    const char* begin = window.next;
    const char* end = window.end;
    if (window.cleanEnd == window.end) {
      const char* cr = static_cast<const char*>(std::memchr(begin, window.lineEnd, end - begin));
      if (cr == nullptr) {
        Append(line, begin, end);
        window.next = end;
        continue;
      }
      Append(line, begin, cr);
      window.next = cr + 1;
      SkipLineFeed(channel);
      return;
    }
    for (const char* p = begin; p < end; ++p) {
      char c = *p;
      if (c == window.lineEnd) {
        window.next = p + 1;
        CheckLength(line);
        SkipLineFeed(channel);
        return;
      }
      if (c == kCtrlZ) {
        window.next = p;
        channel.atCtrlZ = true;
        CheckLength(line);
        return;
      }
      if (c != '\0') line.push_back(c);
    }
    CheckLength(line);
    window.next = end;
  }
}

// The number of the last line read: those before the index and those taken from it.
std::int64_t LinesRead(const Channel& channel) {
  if (!channel.reading) Fail(kBadFileMode);
  return channel.window.linesBefore + (channel.window.crs - channel.window.index);
}

// Makes at least one unread byte available; false at the end of the data or at a Ctrl+Z.
bool Fill(Channel& channel) {
  ReadWindow& window = channel.window;
  if (channel.atCtrlZ) return false;
  if (window.next < window.end) return true;
  if (channel.eof) return false;
  TakeIndex(window);
  window.next = window.end = window.cleanEnd = nullptr;
  channel.inUse ^= 1;  // the line last read may stand in the block just used
  char* const block = channel.blocks[channel.inUse].get();
  const std::size_t filled =
      channel.decided ? ReadSome(channel, block, kReadBlock) : ReadFirstBlock(channel, block);
  if (filled == 0) {
    channel.eof = true;
    return false;
  }
  window.next = block;
  window.end = block + filled;
  const bool clean = !Holds(block, filled, '\0') && !Holds(block, filled, kCtrlZ) &&
                     !(channel.crAfterLf && Holds(block, filled, '\r'));
  window.cleanEnd = clean ? window.end : window.next;
  return true;
}

// The first block, and how the file's lines end: a file that holds no CR at all is a Unix
// text file, read by LFs (it holds no line end of the other kind to misread). A regular file
// is searched for a CR to its end; a stream cannot be looked ahead in, so its first whole
// block (all of it, when shorter) decides, and a CR after that is an ordinary byte of a line.
std::size_t ReadFirstBlock(Channel& channel, char* block) {
  std::size_t filled = ReadSome(channel, block, kReadBlock);
  bool holdsCr = Holds(block, filled, '\r');
  if (!holdsCr && filled > 0) {
    if (CanLookAhead(channel)) {
      holdsCr = RestHoldsCr(channel, filled);
    } else {
      while (filled < kReadBlock && !channel.eof) {
        const std::size_t more = ReadSome(channel, block + filled, kReadBlock - filled);
        channel.eof = more == 0;
        filled += more;
      }
      holdsCr = Holds(block, filled, '\r');
    }
  }
  if (!holdsCr) {
    channel.window.lineEnd = '\n';
    channel.window.follower = '\r';  // never in a clean block of such a file
    channel.crAfterLf = !CanLookAhead(channel);
  }
  channel.decided = true;
  return filled;
}

bool CanLookAhead(const Channel& channel) {
  if (channel.memory) return !channel.memory->streamed;
  struct stat info;
  return fstat(channel.fd.Get(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether a CR follows the first `from` bytes, read without moving the file's position.
bool RestHoldsCr(Channel& channel, std::size_t from) {
  if (channel.memory) {
    const std::string& bytes = channel.memory->bytes;
    return Holds(bytes.data() + from, bytes.size() - from, '\r');
  }
  char* const scratch = channel.blocks[channel.inUse ^ 1].get();  // no line has been read yet
  auto offset = static_cast<off_t>(from);
  while (true) {
    const ssize_t got = pread(channel.fd.Get(), scratch, kReadBlock, offset);
    if (got < 0 && errno == EINTR) {
      CheckBreak();
      continue;
    }
    if (got < 0) FailErrno(errno);
    if (got == 0) return false;
    if (Holds(scratch, static_cast<std::size_t>(got), '\r')) return true;
    offset += got;
  }
}

// Up to `most` bytes of the source; 0 at its end.
std::size_t ReadSome(Channel& channel, char* to, std::size_t most) {
  if (channel.memory) {
    MemorySource& memory = *channel.memory;
    const std::size_t n = std::min({most, memory.piece, memory.bytes.size() - memory.at});
    std::memcpy(to, memory.bytes.data() + memory.at, n);
    memory.at += n;
    return n;
  }
  while (true) {
    const ssize_t got = read(channel.fd.Get(), to, most);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) FailErrno(errno);
    CheckBreak();  // a stream that keeps the line waiting
  }
}

// Folds the lines taken from the index into the count, and empties the index.
void TakeIndex(ReadWindow& window) {
  window.linesBefore += window.crs - window.index;
  window.crs = window.crsEnd = window.index;
}

void SkipLineFeed(Channel& channel) {
  ReadWindow& window = channel.window;
  if (window.lineEnd == '\r' && Fill(channel) && *window.next == '\n') ++window.next;
}

// No line grows past the text limit, however long the bytes run without a line end.
void CheckLength(const std::string& line) {
  if (line.size() > kMaxTextLength) Fail(kStringTooLong);
}

void Append(std::string& line, const char* from, const char* to) {
  if (line.size() + static_cast<std::size_t>(to - from) > kMaxTextLength) Fail(kStringTooLong);
  line.append(from, to);
}

bool Holds(const char* from, std::size_t size, char byte) {
  return std::memchr(from, byte, size) != nullptr;
}

// Ctrl+C while an open or a line is still waiting: "*Break*" now, not only once it has come.
void CheckBreak() {
  if (gBreakRequested) {
    gBreakRequested = 0;
    Fail(kBreak);
  }
}

}  // namespace
}  // namespace textio
