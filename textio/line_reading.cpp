// Line reading on a file channel: blocks read in turn, how a file's lines end (CR or, in a Unix
// text file, LF), NUL and Ctrl+Z, and the line ends indexed ahead for the inline common case.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "textio/byte_mask.h"
#include "textio/error.h"
#include "textio/file_errors.h"
#include "textio/files.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

constexpr std::string_view kStringTooLong = "String too long";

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

}  // namespace

std::string_view FileChannels::SlowReadLineView(int channel) {
  Channel& open = Get(channel);
  ReadFullLine(open, open.lineStore);
  return open.lineStore;
}

bool FileChannels::SlowAtEnd(int channel) { return AtEndOfLines(Get(channel)); }

std::int64_t FileChannels::LineNumber(int channel) { return LinesRead(Get(channel)); }

// A regular file: what a second opening reads is what this one reads. A pipe or a device hands
// its bytes out once.
bool FileChannels::CanReadAgain(int channel) { return CanLookAhead(Get(channel)); }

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
    FailOnBreak();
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
      FailOnBreak();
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
    FailOnBreak();  // a stream that keeps the line waiting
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
}  // namespace
}  // namespace textio
