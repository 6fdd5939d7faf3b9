// Line reading under libFuzzer: any bytes, read through a file channel from memory in blocks of
// any size, must give exactly the lines of the plain byte-by-byte rules (CR ends a line and a
// LF after it is skipped, or in a file without CR the LF ends it; NUL dropped; Ctrl+Z ends the
// data; a line past the text limit stops the reading), each line read, then the end tested,
// then the line used, as the programs do.
//
// The first byte chooses how the bytes arrive: bits 0-3 the size of each read, bit 4 a stream
// (which cannot be looked ahead in), bit 5 the rest repeated past three whole read blocks,
// bit 6 every other line copied rather than viewed, bit 7 the end tested twice.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/error.h"
#include "textio/files.h"
#include "textio/text_operations.h"

namespace {

constexpr std::size_t kBlock = 32 * 1024;  // what a channel reads at a time
constexpr std::size_t kPieces[16] = {1,  2,  3,  4,   5,    7,    8,     13,
                                     16, 31, 64, 100, 1000, 4096, 16384, kBlock};

struct Reference {
  std::vector<std::string> lines;
  bool tooLong = false;  // the last of the lines is past the text limit, and reading stops there
};

// A stream is judged by its first whole block, anything else by all of its bytes.
Reference ReferenceLines(std::string_view bytes, bool streamed) {
  const std::string_view judged = streamed ? bytes.substr(0, kBlock) : bytes;
  const char lineEnd = judged.find('\r') != std::string_view::npos ? '\r' : '\n';
  Reference result;
  std::string line;
  bool open = false;
  auto finish = [&] {
    result.tooLong = line.size() > textio::kMaxTextLength;
    result.lines.push_back(line);
    line.clear();
    open = false;
    return result.tooLong;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == 26) break;
    open = true;
    if (c == lineEnd) {
      if (finish()) return result;
      if (lineEnd == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c != '\0') {
      line.push_back(c);
    }
  }
  if (open) finish();
  return result;
}

[[noreturn]] void Mismatch() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::size_t piece = kPieces[options & 15];
  const bool streamed = options & 16;
  const bool copyEveryOther = options & 64;
  const bool testTwice = options & 128;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((options & 32) && !bytes.empty()) {
    const std::string pattern = bytes;
    while (bytes.size() < 3 * kBlock + 100) bytes += pattern;
  }
  const Reference expected = ReferenceLines(bytes, streamed);

  textio::FileChannels files;
  files.OpenMemory({bytes, piece, streamed}, 1);
  std::string copy;
  std::size_t count = 0;
  try {
    bool more = !files.AtEnd(1);
    while (more) {
      std::string_view line;
      if (copyEveryOther && count % 2 == 1) {
        files.ReadLine(1, copy);
        line = copy;
      } else {
        line = files.ReadLineView(1);
      }
      more = !files.AtEnd(1);
      if (testTwice && more != !files.AtEnd(1)) Mismatch();
      if (count >= expected.lines.size() || line != expected.lines[count]) Mismatch();
      ++count;
      if (files.LineNumber(1) != static_cast<std::int64_t>(count)) Mismatch();
    }
  } catch (const textio::RuntimeError& error) {
    // Only the line past the limit may stop the reading, and it is named by its number.
    if (std::string_view(error.what()) != "String too long" || !expected.tooLong ||
        count + 1 != expected.lines.size() ||
        files.LineNumber(1) != static_cast<std::int64_t>(count + 1)) {
      Mismatch();
    }
    return 0;
  }
  if (count != expected.lines.size() || expected.tooLong) Mismatch();
  return 0;
}
