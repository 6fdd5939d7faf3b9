// Numbered file channels on the POSIX file system, with the DOS conventions of Tarnel file
// names and line reading. Every OS error becomes a run-time error here and nowhere else.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

inline constexpr int kMaxFileChannel = 15;  // file channels are numbered 1 to 15
enum class FileMode { kInput, kOutput, kAppend };

// What the existence test of a source name finds (see FileChannels::OpenForExistenceTest).
enum class Existence {
  kHoldsData,  // a file of at least one byte, left open for appending on the channel
  kEmpty,      // an empty file, or a missing one the test created in its folder: to be deleted
  kNothing,    // nothing to delete: a symlink that leads nowhere, an empty device or pipe
};

// A file as the file system knows it, whatever name reaches it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The path a DOS-style name stands for: "\" as "/", each component that does not exist exactly
// replaced by an existing one that differs only in case. An empty name is "Bad file name or
// number", a drive letter "Path not found".
std::string ResolveFileName(std::string_view name);

// The run-time error message for an errno of a failed file operation.
std::string_view FileErrorMessage(int error);

// The unread part of an input channel's current block, with the line ends found ahead in it.
struct ReadWindow {
  const char* next = nullptr;
  const char* end = nullptr;
  // The end of the data when the block holds no NUL and no Ctrl+Z, and its line ends are known
  // (and, in a file read by LFs, it holds no CR either); otherwise its start: the common case of
  // line reading takes only what lies before it.
  const char* cleanEnd = nullptr;
  // The line ends of a clean block at or after next, in order, as far as it has been indexed.
  // The index is built for many lines in one sweep, so one line's end never waits on the scan
  // of the line before it.
  const char* const* crs = nullptr;
  const char* const* crsEnd = nullptr;
  const char** index = nullptr;  // room for kLineIndexCapacity entries
  char lineEnd = '\r';           // CR, or LF in a Unix text file
  char follower = '\n';          // skipped right after a line end; a CR after an LF never is
  // Lines read on the channel before the first entry of the index.
  std::int64_t linesBefore = 0;
};

inline constexpr std::size_t kLineIndexCapacity = 1024;

// Bytes that an input block keeps readable after its data, so that scans may read whole
// 64-byte runs.
inline constexpr std::size_t kReadSlack = 64;

// Indexes the line ends of a clean window from next on, as many as the index holds, up to the
// end of the data; one last in the block is left out, as the LF after a CR may begin the next
// block. False when there is none.
bool IndexLineEnds(ReadWindow& window);

// Copies n bytes, kPiece <= n <= 2 kPiece, as a first and a last piece that may overlap.
template <std::size_t kPiece>
inline void CopyOverlapping(char* to, const char* from, std::size_t n) {
  char head[kPiece], tail[kPiece];
  std::memcpy(head, from, kPiece);
  std::memcpy(tail, from + n - kPiece, kPiece);
  std::memcpy(to, head, kPiece);
  std::memcpy(to + n - kPiece, tail, kPiece);
}

// Copies n bytes; the short texts that most lines are move without a call.
inline void CopyShortBytes(char* to, const char* from, std::size_t n) {
  if (n >= 8 && n <= 16) {
    CopyOverlapping<8>(to, from, n);
  } else if (n >= 4 && n < 8) {
    CopyOverlapping<4>(to, from, n);
  } else if (n > 16 && n <= 32) {
    CopyOverlapping<16>(to, from, n);
  } else if (n > 0 && n < 4) {  // a first, a middle and a last byte, of which two may be one
    const char first = from[0], middle = from[n / 2], last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  } else if (n > 32) {  // an empty text may have no bytes at all behind it
    std::memcpy(to, from, n);
  }
}

// line = the n bytes at from.
inline void CopyLine(std::string& line, const char* from, std::size_t n) {
  if (line.size() != n) line.resize(n);
  CopyShortBytes(line.data(), from, n);
}

// Bytes that an input channel reads from memory instead of a file. Each read hands out at most
// piece bytes (from 1 to a whole read block), as a pipe may; a streamed input cannot be looked
// ahead in, as a pipe cannot, where the rest of the bytes can be as in a regular file.
struct MemoryInput {
  std::string bytes;
  std::size_t piece = SIZE_MAX;
  bool streamed = false;
};

// The output buffer of a channel open for writing or appending, with its line's column.
struct WriteBuffer {
  char* data = nullptr;
  std::size_t used = 0;
  std::size_t capacity = 0;
  int column = 1;
};

class FileChannels {
 public:
  FileChannels();
  ~FileChannels();
  FileChannels(const FileChannels&) = delete;  // each open file works on its channel's window
  FileChannels& operator=(const FileChannels&) = delete;

  // Opens the named file on a free channel. An output or an append that reaches, by any name
  // or link, a file another channel holds or one this run has read is "File already open":
  // checked on the opened file, before anything in it changes.
  void Open(std::string_view name, FileMode mode, int channel);
  void Close(int channel);  // flushes; a write failure is reported, the channel freed anyway
  void CloseAll();

  // The existence test: opens the name for appending on the channel, a missing file created in
  // the folder named and never through a symlink. Unless the file holds data, the channel is
  // closed again. The test writes nothing, so a file read before may be tested.
  Existence OpenForExistenceTest(std::string_view name, int channel);

  // Takes the named file for this run alone, until the channels are destroyed: created when
  // missing, never through a symlink. Held by another run, it is "Permission denied", with the
  // file untouched. Later openings of that name never follow a symlink either. One file a run:
  // once one is held, a second call changes nothing.
  void LockFile(std::string_view name);

  // A descriptor for appending to path (created when missing) outside the channels, as the
  // printer file is; -1, with errno, when it cannot be opened. A file a channel holds or this
  // run has read is "File already open", with nothing written.
  int OpenForAppending(const std::string& path) const;

  // Appends bytes to a channel open for writing or appending.
  void Write(int channel, std::string_view bytes);
  // The texts as lines, each with CR LF, when the channel is open for writing and its buffer
  // has room for them all: the way nearly every line of an output file is written. Otherwise
  // false, and nothing is written.
  bool TryWriteLines(int channel, std::initializer_list<std::string_view> texts) {
    if (static_cast<unsigned>(channel) > kMaxFileChannel) return false;
    // A channel not open for writing has a buffer without room.
    WriteBuffer* const buffer = &writers_[channel];
    std::size_t size = 0;
    for (std::string_view text : texts) size += text.size() + 2;
    if (size > buffer->capacity - buffer->used) return false;
    char* to = buffer->data + buffer->used;
    for (std::string_view text : texts) {
      CopyShortBytes(to, text.data(), text.size());
      to += text.size();
      *to++ = '\r';
      *to++ = '\n';
    }
    buffer->used += size;
    buffer->column = 1;
    return true;
  }
  int& Column(int channel);  // the output column, 1 after a line end

  // Lines are the hot path of every program: the common case (a whole line in a clean block)
  // is decided here, everything else by the full rules. The line is a view: into the block
  // where it stands whole, else into the channel's own store. It holds until the next line is
  // read on the channel or the channel closes; AtEnd leaves it as it is. A line longer than
  // kMaxTextLength is "String too long". A file without any CR is read by its LFs; a stream,
  // which cannot be searched ahead, is judged by its first whole read block (32 KiB).
  std::string_view ReadLineView(int channel) {
    ReadWindow& window = WindowOf(channel);
    if (window.crs != window.crsEnd || (window.next < window.cleanEnd && IndexLineEnds(window))) {
      const char* const begin = window.next;
      const char* const cr = *window.crs++;
      window.next = cr + 1 + (cr[1] == window.follower);
      return {begin, static_cast<std::size_t>(cr - begin)};
    }
    return SlowReadLineView(channel);
  }
  void ReadLine(int channel, std::string& line) {
    const std::string_view view = ReadLineView(channel);
    CopyLine(line, view.data(), view.size());
  }
  bool AtEnd(int channel) {
    const ReadWindow& window = WindowOf(channel);
    // A CR indexed ahead, or unread bytes of a clean block (which holds no Ctrl+Z): not the end.
    if (window.crs != window.crsEnd || window.next < window.cleanEnd) return false;
    return SlowAtEnd(channel);
  }
  // The number of the last line read on an input channel, from 1; 0 before the first. A line
  // that failed to read counts: its number names it.
  std::int64_t LineNumber(int channel);
  // Opens an input channel on bytes held in memory, for tests and fuzzing of the read path.
  void OpenMemory(MemoryInput input, int channel);
  std::int32_t Length(int channel);

  void DeleteMatching(std::string_view pattern);
  void DeleteExact(std::string_view name);

 private:
  class File;
  File& Get(int channel);
  // A channel that is not open for reading has an empty window, so the fast paths pass it on.
  ReadWindow& WindowOf(int channel) {
    return static_cast<unsigned>(channel) <= kMaxFileChannel ? windows_[channel] : noWindow_;
  }
  std::string_view SlowReadLineView(int channel);
  bool SlowAtEnd(int channel);
  // Puts the opened descriptor on the channel; outputs are emptied only after the checks.
  void Adopt(int fd, FileMode mode, int channel, bool checkReadFiles);
  // A channel holds the file, or (with readFiles) this run has read it.
  bool InUse(FileIdentity identity, bool readFiles) const;
  bool NoFollow(const std::string& path) const { return lock_.fd >= 0 && path == lock_.path; }
  std::unique_ptr<File> files_[kMaxFileChannel + 1];
  std::vector<FileIdentity> readFiles_;  // every file opened for reading in this run
  struct Lock {
    int fd = -1;
    std::string path;
  } lock_;
  static inline ReadWindow noWindow_;  // never written: its fast paths never succeed
  // In place, one load nearer every line than through the files.
  ReadWindow windows_[kMaxFileChannel + 1];
  WriteBuffer writers_[kMaxFileChannel + 1];
};

}  // namespace textio
