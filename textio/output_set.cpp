// Staged outputs on POSIX: links followed by hand (a dangling one names the file to create),
// temporary names that fit the folder, and the commit's rename or copy in place.
#include "textio/output_set.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "textio/error.h"
#include "textio/file_errors.h"
#include "textio/temporary_files.h"

namespace textio {
namespace {

constexpr int kMostLinks = 40;              // as the kernel follows, before ELOOP
constexpr std::size_t kTokenSize = 6;       // the random part of the temporary names
constexpr std::size_t kMostExtension = 16;  // a longer "extension" is part of the stem
constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

[[noreturn]] void FailFile(const std::string& name, int error) {
  // A folder that is missing is what the user must mend, not a file.
  const std::string_view reason = error == ENOENT ? kPathNotFound : FileErrorMessage(error);
  Fail("cannot write " + name + ": " + std::string(reason));
}

// Where the name leads after every symlink: the path itself when it is no link, and for a
// dangling link the path it names, which is created there. Fails as the kernel would.
std::string FollowLinks(const std::string& name) {
  std::string at = name;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    struct stat info;
    if (lstat(at.c_str(), &info) != 0) {
      if (errno == ENOENT) return at;
      FailFile(name, errno);
    }
    if (!S_ISLNK(info.st_mode)) return at;
    char link[PATH_MAX];
    const ssize_t size = readlink(at.c_str(), link, sizeof link);
    if (size < 0) FailFile(name, errno);
    std::string next(link, static_cast<std::size_t>(size));
    const std::size_t slash = at.rfind('/');
    if (next.front() != '/' && slash != std::string::npos) next = at.substr(0, slash + 1) + next;
    at = std::move(next);
  }
  FailFile(name, ELOOP);
}

std::string RandomToken() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string token;
  for (std::size_t i = 0; i < kTokenSize; ++i) token += kLetters[random() % (sizeof kLetters - 1)];
  return token;
}

// ".STEM.TOKEN.tmpEXT" beside target, EXT being its last extension; the stem is shortened so
// that the name fits where target itself fits.
std::string TemporaryName(const std::string& target, const std::string& token) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string stem = target.substr(folder.size());
  std::string extension;
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0 && stem.size() - dot <= kMostExtension) {
    extension = stem.substr(dot);
    stem.resize(dot);
  }
  const std::size_t extra = 2 + token.size() + 4 + extension.size();  // "." "." ".tmp"
  if (stem.size() + extra > NAME_MAX) stem.resize(NAME_MAX > extra ? NAME_MAX - extra : 1);
  return folder + "." + stem + "." + token + ".tmp" + extension;
}

bool Lstat(const std::string& path, struct stat& info, const std::string& name) {
  if (lstat(path.c_str(), &info) == 0) return true;
  if (errno != ENOENT) FailFile(name, errno);
  return false;
}

void WriteAll(int fd, const char* bytes, std::size_t size, const std::string& name) {
  while (size > 0) {
    const ssize_t done = write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) FailFile(name, errno);
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
}

// The whole temporary copy into the old file itself, which keeps its owner and its links.
void CopyInto(int from, const std::string& target, const struct stat& old,
              const std::string& name) {
  const int to = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (to < 0) FailFile(name, errno);
  struct stat now;
  if (fstat(to, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
    close(to);
    Fail("cannot write " + name + ": it was replaced while the run wrote it");
  }
  const auto block = std::make_unique<char[]>(kCopyBlock);
  int error = ftruncate(to, 0) == 0 ? 0 : errno;
  for (ssize_t got = 1; error == 0 && got > 0;) {
    got = read(from, block.get(), kCopyBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got > 0) WriteAll(to, block.get(), static_cast<std::size_t>(got), name);
  }
  if (error == 0 && fsync(to) != 0) error = errno;
  if (close(to) != 0 && error == 0) error = errno;
  if (error != 0) FailFile(name, error);
}

}  // namespace

StagedFile::~StagedFile() {
  ForgetTemporary(slot_);
  if (fd_ >= 0) close(fd_);
}

void StagedFile::Flush() {
  if (used_ > 0) WriteAll(fd_, buffer_.get(), used_, name_);
  used_ = 0;
}

void StagedFile::WriteLarge(std::string_view bytes) {
  if (fd_ < 0) Fail("cannot write " + name_ + ": it has no writer");
  Flush();
  if (bytes.size() < kBufferSize) {
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
  } else {
    WriteAll(fd_, bytes.data(), bytes.size(), name_);
  }
}

OutputSet::OutputSet() : token_(RandomToken()) {}

OutputSet::~OutputSet() {
  for (const auto& file : files_) {
    if (!file->temporary_.empty()) unlink(file->temporary_.c_str());
  }
}

void OutputSet::AddInput(const std::string& path, std::string name) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) AddInput(IdentityOf(info), std::move(name));
}

void OutputSet::AddInput(FileIdentity identity, std::string name) {
  inputs_.push_back({identity, std::move(name)});
}

// What may stand where the output goes: nothing, or a regular file that is none of the inputs,
// none of the other outputs, and allowed to be replaced.
void OutputSet::Check(const StagedFile& file) const {
  const std::string& name = file.name_;
  for (const auto& other : files_) {
    if (other.get() != &file && other->target_ == file.target_) {
      Fail("OUTPUT " + name + " is also OUTPUT " + other->name_);
    }
  }
  struct stat info;
  if (!Lstat(file.target_, info, name)) return;
  if (!S_ISREG(info.st_mode)) {
    Fail("OUTPUT " + name + " is not a regular file (a folder, a device or a pipe); give a file");
  }
  const FileIdentity identity = IdentityOf(info);
  for (const Input& input : inputs_) {
    if (input.identity == identity)
      Fail("OUTPUT " + name + " is the file " + input.name + " that is read");
  }
  for (const auto& other : files_) {
    struct stat at;
    if (other.get() != &file && lstat(other->target_.c_str(), &at) == 0 &&
        IdentityOf(at) == identity) {
      Fail("OUTPUT " + name + " is also OUTPUT " + other->name_);
    }
  }
  if (!file.replace_) {
    Fail("OUTPUT " + name + " already exists" +
         (file.existsHint_.empty() ? "" : "; " + file.existsHint_));
  }
}

StagedFile& OutputSet::Add(const OutputSpec& request) {
  std::unique_ptr<StagedFile> file(new StagedFile);
  file->name_ = request.name;
  file->replace_ = request.replace;
  file->existsHint_ = request.existsHint;
  file->target_ = FollowLinks(request.name);
  files_.push_back(nullptr);  // room first: what follows may fail, never the push
  files_.back() = std::move(file);
  StagedFile& staged = *files_.back();
  try {
    Check(staged);
    if (request.writer) {
      staged.buffer_ = std::make_unique<char[]>(StagedFile::kBufferSize);
      staged.capacity_ = StagedFile::kBufferSize;
    }
    // The first output chooses the set's token; later ones must find their name free under it.
    for (int attempt = 0;; ++attempt) {
      std::string temporary = TemporaryName(staged.target_, token_);
      int error = 0;
      if (request.writer) {
        staged.fd_ = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (staged.fd_ < 0) error = errno;
      } else {
        struct stat info;
        if (lstat(temporary.c_str(), &info) == 0)
          error = EEXIST;
        else if (errno != ENOENT)
          error = errno;
      }
      if (error == 0) {
        staged.temporary_ = std::move(temporary);
        break;
      }
      if (error != EEXIST || files_.size() > 1 || attempt == 15) FailFile(request.name, error);
      token_ = RandomToken();
    }
    staged.slot_ = RememberTemporary(staged.temporary_.c_str());
    if (staged.slot_ < 0) FailFile(request.name, EMFILE);
  } catch (...) {
    if (!staged.temporary_.empty()) unlink(staged.temporary_.c_str());
    files_.pop_back();
    throw;
  }
  return staged;
}

void OutputSet::Commit() {
  for (const auto& file : files_) {
    if (file->fd_ < 0) continue;
    file->Flush();
    const int fd = std::exchange(file->fd_, -1);
    if (close(fd) != 0) FailFile(file->name_, errno);
  }
  for (const auto& file : files_) Check(*file);
  for (const auto& file : files_) PutInPlace(*file);
}

// A new output has nothing to lose, and its run does not wait for it to reach the disk; one that
// replaces a file is on the disk first, so that a crash never leaves less than the old file.
void OutputSet::PutInPlace(StagedFile& file) {
  struct stat old;
  const bool replacing = Lstat(file.target_, old, file.name_);
  if (replacing) {
    const int fd = open(file.temporary_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) FailFile(file.name_, errno);
    struct stat made;
    int error = fstat(fd, &made) == 0 ? 0 : errno;
    const bool inPlace =
        error == 0 && (old.st_nlink > 1 || old.st_uid != made.st_uid || old.st_gid != made.st_gid);
    if (inPlace) {
      try {
        CopyInto(fd, file.target_, old, file.name_);
      } catch (const RuntimeError& failure) {
        close(fd);
        // The old file may be cut short now: the whole new one stays, and the user is told where.
        ForgetTemporary(std::exchange(file.slot_, -1));
        const std::string kept = std::exchange(file.temporary_, std::string());
        Fail(std::string(failure.what()) + "; the whole output is kept in " + kept);
      }
      close(fd);
      unlink(file.temporary_.c_str());
      file.temporary_.clear();
      ForgetTemporary(std::exchange(file.slot_, -1));
      return;
    }
    if (error == 0 && fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    close(fd);
    if (error != 0) FailFile(file.name_, error);
  }
  if (rename(file.temporary_.c_str(), file.target_.c_str()) != 0) FailFile(file.name_, errno);
  file.temporary_.clear();
  ForgetTemporary(std::exchange(file.slot_, -1));
}

}  // namespace textio
