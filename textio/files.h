// Numbered file channels on the POSIX file system, with the DOS conventions of Tarnel file
// names (see dos_names.h) and line reading. Opening, closing and what an output may reach are in
// file_channels.cpp, the run lock in run_lock.cpp, lines in line_reading.cpp, writing in
// channel_writing.cpp; every OS error becomes a run-time error in file_errors.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/channel.h"     // the records that the inline paths below work on
#include "textio/input_file.h"  // FileSnapshot

namespace textio {

inline constexpr int kMaxFileChannel = 15;  // file channels are numbered 1 to 15
enum class FileMode { kInput, kOutput, kAppend };

// What the existence test of a source name finds (see FileChannels::OpenForExistenceTest).
enum class Existence {
  kHoldsData,  // a file of at least one byte, left open for appending on the channel
  kNothing,    // no file that holds data: missing (the file the test made is gone again),
               // empty, a symlink that leads nowhere, an empty device or pipe
};

// Bytes that an input channel reads from memory instead of a file. Each read hands out at most
// piece bytes (from 1 to a whole read block), as a pipe may; a streamed input cannot be looked
// ahead in, as a pipe cannot, where the rest of the bytes can be as in a regular file.
struct MemoryInput {
  std::string bytes;
  std::size_t piece = SIZE_MAX;
  bool streamed = false;
};

class FileChannels {
 public:
  FileChannels();
  ~FileChannels();
  FileChannels(const FileChannels&) = delete;  // a channel holds its file and blocks alone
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

  // Appends bytes to the line being written on a channel open for writing or appending, moving
  // its column on; EndLine ends the line with CR LF. A channel open for reading: "Bad file mode".
  void Write(int channel, std::string_view bytes);
  void EndLine(int channel);
  // The texts as lines, each with CR LF, when the channel is open for writing and its buffer
  // has room for them all: the way nearly every line of an output file is written. Otherwise
  // false, and nothing is written.
  bool TryWriteLines(int channel, std::initializer_list<std::string_view> texts) {
    return static_cast<unsigned>(channel) <= kMaxFileChannel &&
           AppendLines(channels_[channel].writer, texts);
  }
  int Column(int channel);  // the output column, 1 after a line end

  // Lines are the hot path of every program: the common case (a whole line in a clean block)
  // is decided here, everything else by the full rules. The line is a view: into the block
  // where it stands whole, else into the channel's own store. It holds until the next line is
  // read on the channel or the channel closes; AtEnd leaves it as it is. A line longer than
  // kMaxTextLength is "String too long". A file without any CR is read by its LFs; a stream,
  // which cannot be searched ahead, is judged by its first whole read block (32 KiB).
  std::string_view ReadLineView(int channel) {
    std::string_view line;
    if (TryReadWholeLine(channel, line)) return line;
    return SlowReadLineView(channel);
  }
  // The common case alone: line = the next line when it stands whole in a clean block, which
  // also says the channel is not at its end. False, with nothing read, when the full rules must
  // decide.
  bool TryReadWholeLine(int channel, std::string_view& line) {
    return TakeWholeLine(WindowOf(channel), line);
  }
  void ReadLine(int channel, std::string& line) {
    const std::string_view view = ReadLineView(channel);
    CopyLine(line, view.data(), view.size());
  }
  bool AtEnd(int channel) { return !LinesAhead(WindowOf(channel)) && SlowAtEnd(channel); }
  // The number of the last line read on an input channel, from 1; 0 before the first. A line
  // that failed to read counts: its number names it.
  std::int64_t LineNumber(int channel);
  // Opens an input channel on bytes held in memory, for tests and fuzzing of the read path.
  void OpenMemory(MemoryInput input, int channel);
  std::int32_t Length(int channel);
  // Whether the file open on the channel reads the same bytes when opened again: a regular
  // file (or bytes in memory that are not streamed), not a pipe, a FIFO or a device.
  bool CanReadAgain(int channel);
  // For a source read twice: the file open on the channel as it is now (bytes in memory: their
  // size, which never changes), and what the name leads to now, links followed (none when it
  // leads nowhere), so that a later reading can tell whether it reads the same file.
  FileSnapshot Snapshot(int channel);
  std::optional<FileSnapshot> SnapshotOfName(std::string_view name) const;

  void DeleteMatching(std::string_view pattern);

 private:
  // The open channel; "Bad file name or number" for a free one or a number out of range.
  // Inline, as the parts of FileChannels in their own files each ask for it.
  Channel& Get(int channel) {
    if (channel < 1 || channel > kMaxFileChannel || !channels_[channel].open) FailNoChannel();
    return channels_[channel];
  }
  [[noreturn]] static void FailNoChannel();
  // "Bad file name or number" for a number out of range, "File already open" for one in use.
  void RequireFree(int channel) const;
  // A channel that is not open for reading has an empty window, so the fast paths pass it on.
  ReadWindow& WindowOf(int channel) {
    return static_cast<unsigned>(channel) <= kMaxFileChannel ? channels_[channel].window
                                                             : noWindow_;
  }
  std::string_view SlowReadLineView(int channel);
  bool SlowAtEnd(int channel);
  // Puts the opened descriptor on the channel; outputs are emptied only after the checks.
  void Adopt(int fd, FileMode mode, int channel, bool checkReadFiles);
  // A channel holds the file, or (with readFiles) this run has read it.
  bool InUse(FileIdentity identity, bool readFiles) const;
  bool NoFollow(const std::string& path) const { return lock_.fd.Get() >= 0 && path == lock_.path; }

  // In place, one load nearer every line than through a pointer; channel 0 is never opened.
  Channel channels_[kMaxFileChannel + 1];
  std::vector<FileIdentity> readFiles_;  // every file opened for reading in this run
  struct Lock {
    Descriptor fd;
    std::string path;
  } lock_;
  static inline ReadWindow noWindow_;  // never written: its fast paths never succeed
};

}  // namespace textio
