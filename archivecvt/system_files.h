// The file system as archivecvt uses it: the only place that calls open, readdir, stat and
// rename. Every failure throws Error with the path and the system's reason.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "textio/file_identity.h"

namespace archivecvt {

// The one run-time error of archivecvt: its message says what failed and where.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class EntryType { kFile, kFolder, kLink, kOther };

struct FileStatus {
  EntryType type = EntryType::kOther;
  textio::FileIdentity identity;
};

// The status of path itself (a link is kLink), or of what it leads to with followLinks;
// nothing when there is no such file.
std::optional<FileStatus> Inspect(const std::string& path, bool followLinks);

// The names in a folder, without "." and "..", in no particular order.
std::vector<std::string> ListFolder(const std::string& path);

// The absolute path with every link resolved; nothing when it does not exist.
std::optional<std::string> ResolvePath(const std::string& path);

// Up to maxBytes of the start of a file, handed to piece as they are read, a buffer at a time;
// a piece lasts until the next is handed.
void ReadPieces(const std::string& path, std::size_t maxBytes,
                const std::function<void(std::string_view)>& piece);
// Up to maxBytes of the start of a file.
std::string ReadStart(const std::string& path, std::size_t maxBytes);
// The whole file.
std::string ReadWhole(const std::string& path);

struct CopyResult {
  std::uint64_t size = 0;
  std::string sha256;
  std::string start;  // the first startBytes of the file (all of a shorter one)
};
// The checksum and size of a file; with a copyTo path, the same bytes also written there (a new
// file), so the checksum is that of the very bytes the conversion reads. startBytes asks for the
// start of the bytes it read, so that one read serves both.
CopyResult HashFile(const std::string& path, const std::string& copyTo = {},
                    std::size_t startBytes = 0);

void WriteNewFile(const std::string& path, std::string_view bytes);
void MakeFolders(const std::string& path);
// Removes path and everything below it; a missing path is no error. Links are removed, never
// followed.
void RemoveTree(const std::string& path);
void RemoveFile(const std::string& path);
// Makes path a folder with nothing in it: made where missing, emptied where it holds files.
void EmptyFolder(const std::string& path);
void RenameFile(const std::string& from, const std::string& to);

// A file held open to append whole lines: each Append reaches the file at once, so a run that
// is killed keeps every line it wrote.
class AppendFile {
 public:
  explicit AppendFile(const std::string& path);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  void Append(std::string_view bytes);

 private:
  int descriptor_;
  std::string path_;
};

// An exclusive lock on a file (created if missing) for the life of the object; false from Held
// when another process holds it.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return held_; }

 private:
  int descriptor_;
  bool held_ = false;
};

}  // namespace archivecvt
