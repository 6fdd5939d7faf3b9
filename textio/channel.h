// One file channel's record: the window its lines are read through, the buffer its writes
// gather in, and the state of the file it holds. Internal to textio: FileChannels keeps the
// records in place for its inline line and write paths; file_channels.cpp opens and closes them,
// line_reading.cpp and channel_writing.cpp work on the rest.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "textio/file_identity.h"

namespace textio {

inline constexpr std::size_t kLineIndexCapacity = 1024;
inline constexpr std::size_t kReadBlock = 32 * 1024;
inline constexpr std::size_t kWriteBlock = 256 * 1024;
inline constexpr char kCtrlZ = 26;

// Bytes that an input block keeps readable after its data, so that scans may read whole
// 64-byte runs.
inline constexpr std::size_t kReadSlack = 64;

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

// Indexes the line ends of a clean window from next on, as many as the index holds, up to the
// end of the data; one last in the block is left out, as the LF after a CR may begin the next
// block. False when there is none.
bool IndexLineEnds(ReadWindow& window);

// Takes the next line when it stands whole in a clean block, the common case of line reading:
// line = a view into the block. False, with nothing taken, when the full rules must decide.
inline bool TakeWholeLine(ReadWindow& window, std::string_view& line) {
  if (window.crs == window.crsEnd && !(window.next < window.cleanEnd && IndexLineEnds(window))) {
    return false;
  }
  const char* const begin = window.next;
  const char* const cr = *window.crs++;
  window.next = cr + 1 + (cr[1] == window.follower);
  line = {begin, static_cast<std::size_t>(cr - begin)};
  return true;
}

// Whether more lines are sure without reading: a line end indexed ahead, or unread bytes of a
// clean block (which holds no Ctrl+Z).
inline bool LinesAhead(const ReadWindow& window) {
  return window.crs != window.crsEnd || window.next < window.cleanEnd;
}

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

// The output buffer of a channel open for writing or appending, with its line's column. A
// channel not open for writing has a buffer without room.
struct WriteBuffer {
  char* data = nullptr;
  std::size_t used = 0;
  std::size_t capacity = 0;
  int column = 1;
};

// Appends the texts as lines, each with CR LF, when the buffer has room for them all; otherwise
// false, with nothing written.
inline bool AppendLines(WriteBuffer& buffer, std::initializer_list<std::string_view> texts) {
  std::size_t size = 0;
  for (std::string_view text : texts) size += text.size() + 2;
  if (size > buffer.capacity - buffer.used) return false;
  char* to = buffer.data + buffer.used;
  for (std::string_view text : texts) {
    CopyShortBytes(to, text.data(), text.size());
    to += text.size();
    *to++ = '\r';
    *to++ = '\n';
  }
  buffer.used += size;
  buffer.column = 1;
  return true;
}

// An open descriptor, closed when its holder is reset or destroyed; -1 for none.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  ~Descriptor();
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Bytes that a channel reads from memory in place of a descriptor.
struct MemorySource {
  std::string bytes;
  std::size_t piece = 0;  // the most that one read hands out
  bool streamed = false;  // not to be looked ahead in, as a pipe cannot be
  std::size_t at = 0;     // the first byte not yet handed out
};

// A channel: free as its default, and freed by being reset to it.
struct Channel {
  // First, for the inline paths: the window of a channel open for reading, the buffer of one
  // open for writing or appending. Each is empty otherwise.
  ReadWindow window;
  WriteBuffer writer;

  bool open = false;
  bool reading = false;  // open for input; else for writing or appending
  FileIdentity identity;
  Descriptor fd;
  std::optional<MemorySource> memory;  // read in place of fd

  std::unique_ptr<char[]> writeBlock;        // where writer.data points
  std::unique_ptr<char[]> blocks[2];         // of reading, taken in turn
  int inUse = 0;                             // the block the window is in
  std::unique_ptr<const char*[]> lineIndex;  // where window.index points
  bool decided = false;                      // whether the first block has told how lines end
  bool crAfterLf = false;  // a stream read by LFs may yet hold CRs, which are not clean
  bool eof = false;
  bool atCtrlZ = false;
  std::string lineStore;  // a line that does not stand whole in one clean block
};

// Shared by the parts of FileChannels: open(2) tried again when a signal interrupts it, unless
// that was Ctrl+C (file_channels.cpp); the flush and close of a channel's descriptor, a failure
// to write what was buffered being the run-time error (channel_writing.cpp).
int OpenInterruptibly(const std::string& path, int flags);
void CloseFile(Channel& channel);

}  // namespace textio
