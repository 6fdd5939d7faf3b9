// File channels on POSIX: DOS-style names, buffered reading and writing, the line rules.
#include "textio/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "textio/console.h"  // gBreakRequested
#include "textio/error.h"
#include "textio/text_operations.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textio {
namespace {

constexpr std::size_t kReadBlock = 32 * 1024;
constexpr std::size_t kWriteBlock = 256 * 1024;
constexpr char kCtrlZ = 26;
constexpr std::string_view kStringTooLong = "String too long";

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entries of a directory, sorted so that a case-blind match is the same on every run.
std::vector<std::string> DirectoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string JoinPath(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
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
    if (gBreakRequested) {
      gBreakRequested = 0;
      Fail(kBreak);
    }
  }
}

// The failure of opening path: a missing file or folder by its own message; a symlink met
// where none is followed is refused by the file system, not a bad name.
[[noreturn]] void FailOpen(const std::string& path, int error, bool noFollow) {
  if (error == ENOENT) FailMissing(path);
  if (error == ELOOP && noFollow) Fail("Path/File access error");
  FailErrno(error);
}

// Opens path for appending. A missing file is created in the folder named, never through a
// symlink: a symlink that leads nowhere gives -1 and dangling set, with nothing created.
int OpenAppending(const std::string& path, bool noFollow, bool& dangling) {
  const int follow = noFollow ? O_NOFOLLOW : 0;
  for (int attempt = 0;; ++attempt) {
    int fd = OpenInterruptibly(path, O_WRONLY | O_APPEND | follow);
    if (fd >= 0 || errno != ENOENT) return fd;
    // O_EXCL creates nothing where the name is a symlink, wherever it leads.
    fd = OpenInterruptibly(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW);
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

// DOS wildcard match, case-blind: "*" any run of characters, "?" any one character.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || EqualIgnoringCase(pattern.substr(p, 1), name.substr(n, 1)))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Bit i set when p[i] is the byte, for the 64 bytes from p.
std::uint64_t ByteMask(const char* p, char byte) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  auto marks = [&](int at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted))));
  };
  return marks(0) | marks(16) << 16 | marks(32) << 32 | marks(48) << 48;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(p[i] == byte) << i;
  return mask;
#endif
}

bool Holds(const char* from, std::size_t size, char byte) {
  return std::memchr(from, byte, size) != nullptr;
}

// Ctrl+C while a line is still arriving: "*Break*" now, not only once the line has come.
void CheckBreak() {
  if (gBreakRequested) {
    gBreakRequested = 0;
    Fail(kBreak);
  }
}

}  // namespace

std::string_view FileErrorMessage(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM: return "Permission denied";
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return "Path/File access error";
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return "Bad file name";
    case EMFILE:
    case ENFILE: return "Too many files";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Disk full";
    case ENXIO:
    case ENODEV: return "Device unavailable";
    default: return "Device I/O error";
  }
}

std::string ResolveFileName(std::string_view name) {
  if (name.empty()) Fail(kBadFileNameOrNumber);
  if (name.find('\0') != std::string_view::npos) Fail("Bad file name");
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    Fail(kPathNotFound);
  }
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (Exists(path)) return path;

  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view component = std::string_view(path).substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string exact = JoinPath(resolved, component);
    if (component == "." || component == ".." || Exists(exact)) {
      resolved = exact;
      continue;
    }
    std::string match;
    for (const std::string& entry : DirectoryEntries(resolved)) {
      if (EqualIgnoringCase(entry, component)) {
        match = entry;
        break;
      }
    }
    resolved = match.empty() ? exact : JoinPath(resolved, match);
  }
  if (path.back() == '/') resolved += '/';  // the name is not empty
  return resolved;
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

class FileChannels::File {
 public:
  File(int fd, FileMode mode, dev_t device, ino_t inode, ReadWindow& channelWindow,
       WriteBuffer& channelWriter)
      : fd_(fd),
        mode_(mode),
        device_(device),
        inode_(inode),
        window(channelWindow),
        writer(channelWriter) {
    if (mode_ == FileMode::kInput) {
      // Two blocks taken in turn: loading the next never touches the one the last line is in.
      for (auto& block : blocks_) block = std::make_unique<char[]>(kReadBlock + kReadSlack);
      lineIndex_ = std::make_unique<const char*[]>(kLineIndexCapacity);
      window.index = lineIndex_.get();
      window.crs = window.crsEnd = window.index;
    } else {
      buffer_.resize(kWriteBlock);
      writer.data = buffer_.data();
      writer.capacity = kWriteBlock;
    }
  }
  ~File() {
    if (fd_ >= 0) close(fd_);
  }

  FileMode mode() const { return mode_; }
  bool SameFile(dev_t device, ino_t inode) const { return device_ == device && inode_ == inode; }

  void Write(std::string_view bytes) {
    if (mode_ == FileMode::kInput) Fail(kBadFileMode);
    if (bytes.size() > writer.capacity - writer.used) {
      Flush();
      if (bytes.size() > writer.capacity) {
        WriteAll(bytes);
        return;
      }
    }
    std::memcpy(writer.data + writer.used, bytes.data(), bytes.size());
    writer.used += bytes.size();
  }

  void Flush() {
    if (mode_ == FileMode::kInput || writer.used == 0) return;
    std::size_t used = writer.used;
    writer.used = 0;  // what failed to reach the disk is not tried a second time at close
    WriteAll(std::string_view(writer.data, used));
  }

  // Closes the descriptor; a failure to write what was buffered is the run-time error.
  void Close() {
    try {
      Flush();
    } catch (...) {
      close(fd_);
      fd_ = -1;
      throw;
    }
    int result = close(fd_);
    fd_ = -1;
    if (result != 0 && mode_ != FileMode::kInput) FailErrno(errno);
  }

  // Bytes from memory in place of the descriptor.
  void ReadFrom(MemoryInput input) {
    input.piece = std::clamp<std::size_t>(input.piece, 1, kReadBlock);
    memory_ = std::move(input);
  }

  bool AtEnd() {
    if (mode_ != FileMode::kInput) Fail(kBadFileMode);
    if (!Fill()) return true;
    return *window.next == kCtrlZ;
  }

  // The whole line rules; FileChannels::ReadLineView has already tried the common case.
  void ReadLine(std::string& line) {
    if (AtEnd()) Fail(kInputPastEnd);
    line.clear();
    TakeIndex();           // next moves on here without the index
    ++window.linesBefore;  // counted before it is whole, so that a failure can name it
    while (Fill()) {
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
        SkipLineFeed();
        return;
      }
      for (const char* p = begin; p < end; ++p) {
        char c = *p;
        if (c == window.lineEnd) {
          window.next = p + 1;
          CheckLength(line);
          SkipLineFeed();
          return;
        }
        if (c == kCtrlZ) {
          window.next = p;
          atCtrlZ_ = true;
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
  std::int64_t LineNumber() const {
    if (mode_ != FileMode::kInput) Fail(kBadFileMode);
    return window.linesBefore + (window.crs - window.index);
  }

  std::int64_t Length() {
    if (memory_) return static_cast<std::int64_t>(memory_->bytes.size());
    struct stat info;
    if (fstat(fd_, &info) != 0) FailErrno(errno);
    std::int64_t size = info.st_size;
    if (mode_ != FileMode::kInput) size += static_cast<std::int64_t>(writer.used);
    return size;
  }

 private:
  // Makes at least one unread byte available; false at the end of the data or at a Ctrl+Z.
  bool Fill() {
    if (atCtrlZ_) return false;
    if (window.next < window.end) return true;
    if (eof_) return false;
    TakeIndex();
    window.next = window.end = window.cleanEnd = nullptr;
    inUse_ ^= 1;  // the line last read may stand in the block just used
    char* const block = blocks_[inUse_].get();
    const std::size_t filled = decided_ ? ReadSome(block, kReadBlock) : ReadFirstBlock(block);
    if (filled == 0) {
      eof_ = true;
      return false;
    }
    window.next = block;
    window.end = block + filled;
    const bool clean = !Holds(block, filled, '\0') && !Holds(block, filled, kCtrlZ) &&
                       !(crAfterLf_ && Holds(block, filled, '\r'));
    window.cleanEnd = clean ? window.end : window.next;
    return true;
  }

  // The first block, and how the file's lines end: a file that holds no CR at all is a Unix
  // text file, read by LFs (it holds no line end of the other kind to misread). A regular file
  // is searched for a CR to its end; a stream cannot be looked ahead in, so its first whole
  // block (all of it, when shorter) decides, and a CR after that is an ordinary byte of a line.
  std::size_t ReadFirstBlock(char* block) {
    std::size_t filled = ReadSome(block, kReadBlock);
    bool holdsCr = Holds(block, filled, '\r');
    if (!holdsCr && filled > 0) {
      if (CanLookAhead()) {
        holdsCr = RestHoldsCr(filled);
      } else {
        while (filled < kReadBlock && !eof_) {
          const std::size_t more = ReadSome(block + filled, kReadBlock - filled);
          eof_ = more == 0;
          filled += more;
        }
        holdsCr = Holds(block, filled, '\r');
      }
    }
    if (!holdsCr) {
      window.lineEnd = '\n';
      window.follower = '\r';  // never in a clean block of such a file
      crAfterLf_ = !CanLookAhead();
    }
    decided_ = true;
    return filled;
  }

  bool CanLookAhead() const {
    if (memory_) return !memory_->streamed;
    struct stat info;
    return fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  }

  // Whether a CR follows the first `from` bytes, read without moving the file's position.
  bool RestHoldsCr(std::size_t from) {
    if (memory_) return Holds(memory_->bytes.data() + from, memory_->bytes.size() - from, '\r');
    char* const scratch = blocks_[inUse_ ^ 1].get();  // no line has been read yet
    auto offset = static_cast<off_t>(from);
    while (true) {
      const ssize_t got = pread(fd_, scratch, kReadBlock, offset);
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
  std::size_t ReadSome(char* to, std::size_t most) {
    if (memory_) {
      const std::size_t n = std::min({most, memory_->piece, memory_->bytes.size() - memoryAt_});
      std::memcpy(to, memory_->bytes.data() + memoryAt_, n);
      memoryAt_ += n;
      return n;
    }
    while (true) {
      const ssize_t got = read(fd_, to, most);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) FailErrno(errno);
      CheckBreak();  // a stream that keeps the line waiting
    }
  }

  // Folds the lines taken from the index into the count, and empties the index.
  void TakeIndex() {
    window.linesBefore += window.crs - window.index;
    window.crs = window.crsEnd = window.index;
  }

  void SkipLineFeed() {
    if (window.lineEnd == '\r' && Fill() && *window.next == '\n') ++window.next;
  }

  // No line grows past the text limit, however long the bytes run without a line end.
  static void CheckLength(const std::string& line) {
    if (line.size() > kMaxTextLength) Fail(kStringTooLong);
  }
  static void Append(std::string& line, const char* from, const char* to) {
    if (line.size() + static_cast<std::size_t>(to - from) > kMaxTextLength) Fail(kStringTooLong);
    line.append(from, to);
  }

  void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t done = write(fd_, bytes.data(), bytes.size());
      if (done < 0 && errno == EINTR) continue;
      if (done < 0) FailErrno(errno);
      bytes.remove_prefix(static_cast<std::size_t>(done));
    }
  }

  int fd_;
  FileMode mode_;
  dev_t device_;
  ino_t inode_;
  std::string buffer_;                 // of writing
  std::unique_ptr<char[]> blocks_[2];  // of reading, taken in turn
  int inUse_ = 0;
  std::unique_ptr<const char*[]> lineIndex_;
  std::optional<MemoryInput> memory_;
  std::size_t memoryAt_ = 0;
  bool decided_ = false;    // whether the first block has told how lines end
  bool crAfterLf_ = false;  // a stream read by LFs may yet hold CRs, which are not clean
  bool eof_ = false;
  bool atCtrlZ_ = false;

 public:
  // The channel's, which FileChannels holds in place for its fast paths.
  ReadWindow& window;
  WriteBuffer& writer;
  std::string lineStore;  // a line that does not stand whole in one clean block
};

FileChannels::FileChannels() = default;

FileChannels::~FileChannels() {
  if (lock_.fd >= 0) close(lock_.fd);
}

FileChannels::File& FileChannels::Get(int channel) {
  if (channel < 1 || channel > kMaxFileChannel || !files_[channel]) Fail(kBadFileNameOrNumber);
  return *files_[channel];
}

void FileChannels::Open(std::string_view name, FileMode mode, int channel) {
  if (channel < 1 || channel > kMaxFileChannel) Fail(kBadFileNameOrNumber);
  if (files_[channel]) Fail(kFileAlreadyOpen);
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
    bool dangling = false;
    fd = OpenAppending(path, noFollow, dangling);
    if (dangling) FailMissing(path);
  } else {
    // An output is opened without emptying it: only a file that passes the checks is emptied.
    const int flags = mode == FileMode::kInput ? O_RDONLY : O_WRONLY | O_CREAT;
    fd = OpenInterruptibly(path, flags | (noFollow ? O_NOFOLLOW : 0));
  }
  if (fd < 0) FailOpen(path, errno, noFollow);
  Adopt(fd, mode, channel, true);
}

Existence FileChannels::OpenForExistenceTest(std::string_view name, int channel) {
  if (channel < 1 || channel > kMaxFileChannel) Fail(kBadFileNameOrNumber);
  if (files_[channel]) Fail(kFileAlreadyOpen);
  const std::string path = ResolveFileName(name);
  const bool noFollow = NoFollow(path);
  bool dangling = false;
  const int fd = OpenAppending(path, noFollow, dangling);
  if (dangling) return Existence::kNothing;
  if (fd < 0) FailOpen(path, errno, noFollow);
  struct stat info;
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  Adopt(fd, FileMode::kAppend, channel, false);
  if (Length(channel) > 0) return Existence::kHoldsData;
  Close(channel);
  return regular ? Existence::kEmpty : Existence::kNothing;
}

void FileChannels::Adopt(int fd, FileMode mode, int channel, bool checkReadFiles) {
  struct stat info;
  if (fstat(fd, &info) != 0) CloseAndFail(fd, FileErrorMessage(errno));
  const FileIdentity identity = IdentityOf(info);
  if (S_ISDIR(info.st_mode)) CloseAndFail(fd, "Path/File access error");
  if (mode != FileMode::kInput && InUse(identity, checkReadFiles)) {
    CloseAndFail(fd, kFileAlreadyOpen);
  }
  if (mode == FileMode::kOutput && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
    CloseAndFail(fd, FileErrorMessage(errno));
  }
  if (mode == FileMode::kInput &&
      std::find(readFiles_.begin(), readFiles_.end(), identity) == readFiles_.end()) {
    readFiles_.push_back(identity);
  }
  files_[channel] = std::make_unique<File>(fd, mode, info.st_dev, info.st_ino, windows_[channel],
                                           writers_[channel]);
}

bool FileChannels::InUse(FileIdentity identity, bool readFiles) const {
  for (const auto& file : files_) {
    if (file && file->SameFile(identity.device, identity.inode)) return true;
  }
  return readFiles && std::find(readFiles_.begin(), readFiles_.end(), identity) != readFiles_.end();
}

void FileChannels::LockFile(std::string_view name) {
  if (lock_.fd >= 0) return;
  const std::string path = ResolveFileName(name);
  // Opened as an output is, without emptying it: the run that holds it may be reading it.
  const int fd = OpenInterruptibly(path, O_WRONLY | O_CREAT | O_NOFOLLOW);
  if (fd < 0) FailOpen(path, errno, true);
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  // What a locked file has always answered.
  if (result != 0 && errno == EWOULDBLOCK) CloseAndFail(fd, "Permission denied");
  // A file system without locks runs as before, one run at a time being the user's care there.
  lock_ = {fd, path};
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
  if (!files_[channel]) return;
  std::unique_ptr<File> file = std::move(files_[channel]);
  // The file flushes the channel's buffer first; then the channel is free, whatever came of it.
  auto freeChannel = [&] {
    windows_[channel] = ReadWindow{};
    writers_[channel] = WriteBuffer{};
  };
  try {
    file->Close();
  } catch (...) {
    freeChannel();
    throw;
  }
  freeChannel();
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

void FileChannels::Write(int channel, std::string_view bytes) { Get(channel).Write(bytes); }

int& FileChannels::Column(int channel) {
  File& file = Get(channel);
  if (file.mode() == FileMode::kInput) Fail(kBadFileMode);
  return file.writer.column;
}

std::string_view FileChannels::SlowReadLineView(int channel) {
  File& file = Get(channel);
  file.ReadLine(file.lineStore);
  return file.lineStore;
}

bool FileChannels::SlowAtEnd(int channel) { return Get(channel).AtEnd(); }

std::int64_t FileChannels::LineNumber(int channel) { return Get(channel).LineNumber(); }

void FileChannels::OpenMemory(MemoryInput input, int channel) {
  if (channel < 1 || channel > kMaxFileChannel) Fail(kBadFileNameOrNumber);
  if (files_[channel]) Fail(kFileAlreadyOpen);
  files_[channel] =
      std::make_unique<File>(-1, FileMode::kInput, 0, 0, windows_[channel], writers_[channel]);
  files_[channel]->ReadFrom(std::move(input));
}

std::int32_t FileChannels::Length(int channel) {
  std::int64_t length = Get(channel).Length();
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

void FileChannels::DeleteExact(std::string_view name) {
  std::string path = ResolveFileName(name);
  if (unlink(path.c_str()) != 0) {
    if (errno == ENOENT) FailMissing(path);
    FailErrno(errno);
  }
}

}  // namespace textio
