// The groups of a DXF file, read a large block at a time: a code line and its value line, with
// the line number and byte offset where each group starts, so that a later pass can copy whole
// stretches of the file byte for byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "textio/input_file.h"

namespace dxfcomplete {

// How the file's end left its last group.
enum class Cut {
  kNone,
  kInValue,    // the value line without its line end
  kAfterCode,  // the code line whole, no value line
  kInCode,     // the code line without its line end
};

struct Group {
  int code = 0;              // of a cut code line that is not a number, -1
  std::string_view value;    // without its line end; of a group cut before its value, the code line
  std::string_view raw;      // both lines as they stand in the file, line ends included
  std::int64_t line = 0;     // line number of the code line, from 1
  std::uint64_t offset = 0;  // byte offset of the code line
  Cut cut = Cut::kNone;
};

class GroupReader {
 public:
  // name is how messages name the file.
  GroupReader(const std::string& path, std::string name);
  // Hands each whole group to visit until visit returns false or the file ends. A code line
  // that is not a whole number, or a group too long for any DXF file, is a run-time error
  // naming its line. The views hold until visit returns.
  template <typename Visit>
  void ForEach(Visit&& visit);
  // After ForEach: the group that the file's end cut, which is never visited; nullptr: none.
  // It holds until the reader goes.
  const Group* Tail() const { return tail_.cut == Cut::kNone ? nullptr : &tail_; }
  // A group cut before its value, as a run-time error: of its code when that is not a number,
  // else of the file ending after a group code.
  [[noreturn]] void RefuseTail() const;
  // The file as it was opened, to notice a change before its bytes are trusted.
  const textio::InputFile& File() const { return file_; }
  // Whether the file's first line ends with a line feed alone: it is then written that way.
  bool EndsLinesWithLineFeed() const { return lineFeedOnly_; }
  // The lines of the groups visited.
  std::int64_t LinesRead() const { return line_; }

 private:
  // Moves the bytes from keepFrom to the block's front, reads after them and indexes every line
  // feed of the block; false at the file's end. A full block without one whole group holds a
  // line too long for a DXF file: a run-time error naming it.
  bool Fill(std::size_t keepFrom);
  void KeepTail();
  [[noreturn]] void FailCode(std::string_view codeText, std::int64_t line) const;

  textio::InputFile file_;
  std::unique_ptr<char[]> block_;
  std::unique_ptr<std::uint32_t[]> feeds_;  // where the block's line feeds stand
  std::size_t feedCount_ = 0;
  std::size_t end_ = 0;            // of the data in the block
  std::uint64_t blockOffset_ = 0;  // file offset of block_[0]
  std::int64_t line_ = 0;
  bool lineFeedOnly_ = false;
  std::string tailBytes_;
  Group tail_;
  bool tailCodeIsNumber_ = false;
};

// The text without the blanks and tabs around it, which numbers in groups may have.
std::string_view TrimAround(std::string_view text);

// ParseGroupCode beyond its common case.
bool ParseGroupCodeText(std::string_view text, int& code);

// Whole-number text of a group code line: blanks around it allowed, nothing else.
inline bool ParseGroupCode(std::string_view text, int& code) {
  // Nearly every code line is three characters, the number right-aligned: read without a
  // branch per character (from_chars would take the survey half as long again).
  if (text.size() == 3) {
    const unsigned d0 = static_cast<unsigned char>(text[0]) - '0';
    const unsigned d1 = static_cast<unsigned char>(text[1]) - '0';
    const unsigned d2 = static_cast<unsigned char>(text[2]) - '0';
    const bool digit0 = d0 < 10, digit1 = d1 < 10;
    const bool blank0 = text[0] == ' ', blank1 = text[1] == ' ';
    if ((d2 < 10) & ((digit1 & (digit0 | blank0)) | (blank1 & blank0))) {
      code = static_cast<int>((digit0 ? d0 * 100 : 0) + (digit1 ? d1 * 10 : 0) + d2);
      return true;
    }
  }
  return ParseGroupCodeText(text, code);
}

// A real written by a DXF group: the whole text, blanks around it allowed; false when it is
// not one (or not finite).
bool ParseReal(std::string_view text, double& value);

// ParseReal that remembers the last text it read and its number, for a group code whose value
// repeats from entity to entity (text heights, scales, an ATTRIB's x that is its INSERT's): a
// text read last is not read again.
class RecentReal {
 public:
  bool Parse(std::string_view text, double& value) {
    if (text.size() == size_ && std::memcmp(text.data(), text_, size_) == 0) {
      value = value_;
      return true;
    }
    if (!ParseReal(text, value)) return false;
    size_ = text.size() <= sizeof text_ ? text.size() : kNone;
    if (size_ != kNone) std::memcpy(text_, text.data(), size_);
    value_ = value;
    return true;
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};
  char text_[24];
  std::size_t size_ = kNone;
  double value_ = 0;
};

template <typename Visit>
void GroupReader::ForEach(Visit&& visit) {
  Group group;
  std::size_t start = 0;  // of the next group, in the block
  for (bool more = Fill(0); more; more = Fill(start)) {
    // The groups whose two line feeds the block holds; the rest waits for the next block. The
    // loop keeps its place in locals, not members, which a call of visit would make it reload.
    const char* const data = block_.get();
    const std::uint32_t* feed = feeds_.get();
    const std::uint32_t* const last = feed + feedCount_;
    const std::uint64_t offset = blockOffset_;
    std::int64_t line = line_;
    if (line == 0 && feedCount_ > 0) lineFeedOnly_ = feed[0] == 0 || data[feed[0] - 1] != '\r';
    start = 0;
    for (; last - feed >= 2; feed += 2) {
      const std::size_t codeEnd = feed[0], valueEnd = feed[1];
      const std::size_t codeStop = codeEnd - (codeEnd > start && data[codeEnd - 1] == '\r');
      const std::string_view codeText(data + start, codeStop - start);
      group.line = line + 1;
      line += 2;
      if (!ParseGroupCode(codeText, group.code)) FailCode(codeText, group.line);
      const std::size_t valueBegin = codeEnd + 1;
      const std::size_t valueStop =
          valueEnd - (valueEnd > valueBegin && data[valueEnd - 1] == '\r');
      group.value = std::string_view(data + valueBegin, valueStop - valueBegin);
      group.raw = std::string_view(data + start, valueEnd + 1 - start);
      group.offset = offset + start;
      start = valueEnd + 1;
      if (!visit(static_cast<const Group&>(group))) {
        line_ = line;
        return;
      }
    }
    line_ = line;
  }
  KeepTail();  // each Fill moves what it keeps to the block's front
}

}  // namespace dxfcomplete
