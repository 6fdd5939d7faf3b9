// POSIX file calls, each failure turned into Error in one place (Fail).
#include "archivecvt/system_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "archivecvt/sha256.h"

namespace archivecvt {

namespace {

// Wraps POSIX calls for inspecting, reading, hashing, writing and removing files, and for
// appending and locking. Failures that matter go through Fail, which builds its text from errno,
// so it has to run before another call can change that value. Descriptor closes files on every way
// out of a function. Reads share one buffer per thread, and the tree functions build on Inspect,
// ListFolder and RemoveFile.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw Error(path + ": " + what + ": " + std::strerror(errno));
}

// Closes a descriptor when the scope ends, whichever way it ends.
struct Descriptor {
  // Negative means no open file; the destructor then closes nothing.
  int value;
  explicit Descriptor(int descriptor) : value(descriptor) {}
  ~Descriptor() {
    if (value >= 0) close(value);
  }
};

void WriteAll(int descriptor, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    // write may take fewer bytes than offered, so the loop drops what was taken and offers the
    // rest.
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal came before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      Fail("cannot write", path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

EntryType TypeOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::kFile;
  if (S_ISDIR(mode)) return EntryType::kFolder;
  // Reached only for a status from lstat, since stat reports the link's target.
  if (S_ISLNK(mode)) return EntryType::kLink;
  return EntryType::kOther;
}

}  // namespace

std::optional<FileStatus> Inspect(const std::string& path, bool followLinks) {
  struct stat status;
  if ((followLinks ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) != 0) {
    // A missing name, a file used as a folder within the path and a loop of links all count as
    // "not there"; other errors, such as denied access, throw.
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return std::nullopt;
    Fail("cannot inspect", path);
  }
  return FileStatus{TypeOf(status.st_mode), textio::IdentityOf(status)};
}

std::vector<std::string> ListFolder(const std::string& path) {
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) Fail("cannot read the folder", path);
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error, and only errno tells them apart, so it
  // must be zero before each call.
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  // Saved because closedir may change errno.
  const int readError = errno;
  closedir(folder);
  if (readError != 0) {
    errno = readError;
    Fail("cannot read the folder", path);
  }
  return names;
}

std::optional<std::string> ResolvePath(const std::string& path) {
  // Given a null buffer, realpath allocates the result, which has to be freed here.
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string result = resolved;
  std::free(resolved);
  return result;
}

// Each worker thread reads through one buffer of its own: a fresh one for every file would
// cost the pages' faults and zeroing at each read, most of a small conversion's own time.
namespace {
// The buffer holds 64 KiB and is reused by the next read on the same thread. A view into it is
// therefore good only until then, and a piece callback must not start another read through
// ReadPieces or HashFile.
std::string& ReadBuffer() {
  thread_local std::string buffer(1 << 16, '\0');
  return buffer;
}
}  // namespace

void ReadPieces(const std::string& path, std::size_t maxBytes,
                const std::function<void(std::string_view)>& piece) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_CLOEXEC keeps the
  // descriptor out of programs started meanwhile.
  Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.value < 0) Fail("cannot open", path);
  std::string& buffer = ReadBuffer();
  std::size_t total = 0;
  while (total < maxBytes) {
    // The last read is cut to what is left of maxBytes, so the pieces together never exceed it.
    const ssize_t got = read(file.value, buffer.data(), std::min(buffer.size(), maxBytes - total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read", path);
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

std::string ReadStart(const std::string& path, std::size_t maxBytes) {
  std::string bytes;
  ReadPieces(path, maxBytes, [&bytes](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

// The largest size_t serves as "no limit".
std::string ReadWhole(const std::string& path) {
  return ReadStart(path, std::numeric_limits<std::size_t>::max());
}

// Hashes the file in one pass, copying it to copyTo on the way unless that is empty, and keeps its
// first startBytes bytes. Size, digest, start and copy thus come from the same bytes read.
CopyResult HashFile(const std::string& path, const std::string& copyTo, std::size_t startBytes) {
  // O_NONBLOCK: a FIFO that took a regular file's place between the walk and now must not hang.
  Descriptor input(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (input.value < 0) Fail("cannot open", path);
  struct stat status;
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // name is given to another file.
  if (fstat(input.value, &status) != 0) Fail("cannot inspect", path);
  if (!S_ISREG(status.st_mode)) throw Error(path + ": not a regular file");
  // O_EXCL makes an existing copyTo an error instead of overwriting it.
  Descriptor output(
      copyTo.empty() ? -1 : open(copyTo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!copyTo.empty() && output.value < 0) Fail("cannot create", copyTo);
  Sha256 hasher;
  CopyResult result;
  std::string& buffer = ReadBuffer();
  for (;;) {
    const ssize_t got = read(input.value, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read", path);
    if (got == 0) break;
    const std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
    hasher.Update(piece);
    result.size += piece.size();
    // Only the bytes still wanted are added: with startBytes 4096 and a first read of 65536, the
    // first 4096 are kept and later pieces add nothing.
    if (result.start.size() < startBytes)
      result.start.append(piece.substr(0, startBytes - result.start.size()));
    if (output.value >= 0) WriteAll(output.value, piece, copyTo);
  }
  result.sha256 = hasher.HexDigest();
  return result;
}

void WriteNewFile(const std::string& path, std::string_view bytes) {
  // O_TRUNC empties a file that already exists, so its old content is replaced.
  Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.value < 0) Fail("cannot create", path);
  WriteAll(file.value, bytes, path);
}

void MakeFolders(const std::string& path) {
  // Makes each parent before its child: "a/b/c" gives "a", "a/b" and "a/b/c". Starting at index 1
  // skips the slash of an absolute path, and the last round, with no slash found, takes the whole
  // path.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
      Fail("cannot create the folder", prefix);
    }
    if (slash == std::string::npos) break;
  }
  // EEXIST was accepted above even if the name belongs to a plain file, so the final path is
  // checked here. A link to a folder is good enough.
  const auto status = Inspect(path, true);
  if (!status || status->type != EntryType::kFolder) {
    // No system call failed here, so errno is set by hand for the message Fail builds.
    errno = ENOTDIR;
    Fail("cannot create the folder", path);
  }
}

void RemoveTree(const std::string& path) {
  // Links are not followed, so a link inside the tree is removed itself and its target stays.
  const auto status = Inspect(path, false);
  if (!status) return;
  if (status->type == EntryType::kFolder) {
    for (const std::string& name : ListFolder(path)) RemoveTree(path + "/" + name);
    // A folder already gone is what was wanted, so ENOENT is no failure.
    if (rmdir(path.c_str()) != 0 && errno != ENOENT) Fail("cannot remove", path);
    return;
  }
  RemoveFile(path);
}

void EmptyFolder(const std::string& path) {
  // A missing folder is created, so the caller has an empty folder either way.
  if (!Inspect(path, false)) return MakeFolders(path);
  for (const std::string& name : ListFolder(path)) RemoveTree(path + "/" + name);
}

void RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot remove", path);
}

void RenameFile(const std::string& from, const std::string& to) {
  // An existing target is replaced in one step; a rename to another file system fails.
  if (rename(from.c_str(), to.c_str()) != 0) Fail("cannot rename to " + to, from);
}

AppendFile::AppendFile(const std::string& path)
    : descriptor_(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)),
      path_(path) {
  if (descriptor_ < 0) Fail("cannot open", path);
}

AppendFile::~AppendFile() { close(descriptor_); }

void AppendFile::Append(std::string_view bytes) { WriteAll(descriptor_, bytes, path_); }

FileLock::FileLock(const std::string& path)
    : descriptor_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
  if (descriptor_ < 0) Fail("cannot open", path);
  // LOCK_NB returns at once instead of waiting. A lock held elsewhere is not an error: held_ just
  // stays unset, and the caller has to look at it.
  if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
    held_ = true;
  } else if (errno != EWOULDBLOCK) {
    Fail("cannot lock", path);
  }
}

// Closing the descriptor gives up the lock; the lock file itself stays on disk.
FileLock::~FileLock() { close(descriptor_); }

}  // namespace archivecvt
