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
#include <vector>

#include "textio/console.h"  // gBreakRequested
#include "textio/error.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textio {
namespace {

constexpr std::size_t kReadBlock = 32 * 1024;
constexpr std::size_t kWriteBlock = 256 * 1024;
constexpr char kCtrlZ = 26;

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

// Bit i set when p[i] is a CR, for the 64 bytes from p.
std::uint64_t CarriageReturnMask(const char* p) {
#if defined(__SSE2__)
  const __m128i crs = _mm_set1_epi8('\r');
  auto marks = [&](int at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, crs))));
  };
  return marks(0) | marks(16) << 16 | marks(32) << 32 | marks(48) << 48;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(p[i] == '\r') << i;
  return mask;
#endif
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
    std::uint64_t mask = CarriageReturnMask(p);
    if (std::size_t left = static_cast<std::size_t>(end - p); left < 64) {
      mask &= (std::uint64_t{1} << left) - 1;
    }
    for (; mask != 0; mask &= mask - 1) *out++ = p + std::countr_zero(mask);
  }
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
      buffer_.resize(kReadBlock + kReadSlack);
      lineIndex_ = std::make_unique<const char*[]>(kLineIndexCapacity);
      window.index = lineIndex_.get();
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

  bool AtEnd() {
    if (mode_ != FileMode::kInput) Fail(kBadFileMode);
    if (!Fill()) return true;
    return *window.next == kCtrlZ;
  }

  // The whole line rules; FileChannels::ReadLineView has already tried the common case.
  void ReadLine(std::string& line) {
    if (AtEnd()) Fail(kInputPastEnd);
    line.clear();
    window.crs = window.crsEnd = nullptr;  // next moves on here without the index
    while (Fill()) {
      const char* begin = window.next;
      const char* end = window.end;
      if (window.cleanEnd == window.end) {
        const char* cr = static_cast<const char*>(std::memchr(begin, '\r', end - begin));
        if (cr == nullptr) {
          line.append(begin, end);
          window.next = end;
          continue;
        }
        line.append(begin, cr);
        window.next = cr + 1;
        SkipLineFeed();
        return;
      }
      for (const char* p = begin; p < end; ++p) {
        char c = *p;
        if (c == '\r') {
          window.next = p + 1;
          SkipLineFeed();
          return;
        }
        if (c == kCtrlZ) {
          window.next = p;
          atCtrlZ_ = true;
          return;
        }
        if (c != '\0') line.push_back(c);
      }
      window.next = end;
    }
  }

  std::int64_t Length() {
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
    window = ReadWindow{.index = lineIndex_.get()};
    while (true) {
      ssize_t got = read(fd_, buffer_.data(), kReadBlock);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) FailErrno(errno);
      if (got == 0) {
        eof_ = true;
        return false;
      }
      std::size_t filled = static_cast<std::size_t>(got);
      window.next = buffer_.data();
      window.end = buffer_.data() + filled;
      const bool clean = std::memchr(window.next, '\0', filled) == nullptr &&
                         std::memchr(window.next, kCtrlZ, filled) == nullptr;
      window.cleanEnd = clean ? window.end : window.next;
      return true;
    }
  }

  void SkipLineFeed() {
    if (Fill() && *window.next == '\n') ++window.next;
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
  std::string buffer_;
  std::unique_ptr<const char*[]> lineIndex_;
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
