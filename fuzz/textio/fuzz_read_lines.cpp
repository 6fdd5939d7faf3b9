// Line reading under libFuzzer: any bytes, read through a file channel line by line, must give
// exactly the lines of the plain byte-by-byte rules (CR ends a line and a LF after it is
// skipped, NUL dropped, Ctrl+Z ends the data), whatever the block boundaries.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "textio/files.h"

namespace {

std::vector<std::string> ReferenceLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == 26) break;
    open = true;
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c != '\0') {
      line.push_back(c);
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

const std::string& ScratchPath() {
  static const std::string path = [] {
    std::string dir = "/tmp/textio-fuzz-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) abort();
    return dir + "/lines.txt";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A short input ending in "R" is repeated past the channel's first read block, so that lines
  // also cross block boundaries; the rest stay small and quick.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.size() >= 2 && bytes.size() <= 16 && bytes.back() == 'R') {
    bytes.pop_back();
    const std::string pattern = bytes;
    while (bytes.size() < 260 * 1024) bytes += pattern;
  }
  FILE* file = std::fopen(ScratchPath().c_str(), "wb");
  if (file == nullptr) abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);

  textio::FileChannels files;
  files.Open(ScratchPath(), textio::FileMode::kInput, 1);
  std::vector<std::string> lines;
  std::string line;
  while (!files.AtEnd(1)) {
    files.ReadLine(1, line);
    lines.push_back(line);
  }
  if (lines != ReferenceLines(bytes)) abort();
  return 0;
}
