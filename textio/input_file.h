// A plain input file for the modern commands: read by name in large blocks, with none of the DOS
// line rules, and a snapshot of what it was when opened, so that a source changed between or
// during the passes of a run is noticed instead of read half old, half new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/file_identity.h"

namespace textio {

// A file as fstat(2) or stat(2) saw it.
struct FileSnapshot {
  FileIdentity identity;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // the modification time, in nanoseconds
  bool regular = false;         // a regular file: not a pipe, a FIFO or a device
  bool operator==(const FileSnapshot&) const = default;
};

// The snapshot of what path leads to now (links followed). Failing: "cannot read NAME: <reason>".
FileSnapshot SnapshotOf(const std::string& path, const std::string& name);
// The snapshot that stat(2) or fstat(2) gave: the one form the file channels compare too.
FileSnapshot SnapshotFrom(const struct stat& info);

class InputFile {
 public:
  // Opens path for reading. A folder, or an OS failure, is the run-time error
  // "cannot read NAME: <reason>", name being the file as the user gave it.
  InputFile(const std::string& path, std::string name);
  ~InputFile();
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;

  const std::string& Name() const { return name_; }
  bool IsRegular() const { return snapshot_.regular; }
  const FileSnapshot& Snapshot() const { return snapshot_; }  // as it was when opened

  // Up to size bytes from the current position (at offset without moving it, for readers on
  // several threads); 0 at the end. A failure is "cannot read NAME: <reason>".
  std::size_t Read(char* to, std::size_t size);
  std::size_t ReadAt(std::int64_t offset, char* to, std::size_t size) const;

  // Fails "cannot read NAME: it changed while the run read it" unless the open file and the file
  // its path leads to now are both the file of before (identity, size and modification time).
  // A pass that opens the file anew hands in the first pass's snapshot.
  void RequireUnchanged(const FileSnapshot& before) const;
  void RequireUnchanged() const { RequireUnchanged(snapshot_); }
  // That failure, for a reader that finds the file is not what it read before.
  [[noreturn]] void FailChanged() const;

 private:
  std::string path_;
  std::string name_;
  int fd_ = -1;
  FileSnapshot snapshot_;
};

}  // namespace textio
