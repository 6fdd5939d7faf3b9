// The groups of a DXF file, read in large blocks: a code line and its value line at a time,
// with the line number and byte offset where each group starts, so that a later pass can copy
// whole stretches of the file byte for byte.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "textio/input_file.h"

namespace dxfcomplete {

struct Group {
  int code = 0;
  std::string_view value;    // without its line end
  std::string_view raw;      // both lines as they stand in the file, line ends included
  std::int64_t line = 0;     // line number of the code line, from 1
  std::uint64_t offset = 0;  // byte offset of the code line
};

class GroupReader {
 public:
  // name is how messages name the file.
  GroupReader(const std::string& path, std::string name);
  // The next group; false at the end of the file. A code line that is not a whole number, or
  // a line too long for any DXF file, is a run-time error naming the line. The views hold
  // until the next call. A last group that the file's end cuts (its value line without a line
  // end, or no value line at all) is not handed on: Next is false and CutTail tells which, for
  // the caller to take, drop or refuse.
  bool Next(Group& group);
  // Next for each group in turn, handing it to visit until visit returns false or the file
  // ends. The same groups, faster than calls of Next: the loop keeps its place in
  // registers. On the bench/dxfcomplete sheet the collecting pass takes 177 ms, not 190.
  template <typename Visit>
  void ForEach(Visit&& visit);
  // The file as it was opened, to notice a change before its bytes are trusted.
  const textio::InputFile& File() const { return file_; }
  // Whether the file's first line ends with a line feed alone: it is then written that way.
  bool EndsLinesWithLineFeed() const { return lineFeedOnly_; }
  // The lines of the groups handed on.
  std::int64_t LinesRead() const { return line_; }
  enum class Tail { kNone, kPartValue, kNoValue };
  Tail CutTail() const { return tail_; }
  // The group whose value line the file's end cut, taken as it stands: LinesRead counts it.
  const Group& TakeTail() {
    line_ += 2;
    tail_ = Tail::kNone;
    return tailGroup_;
  }
  // The group that the file's end cut; without its value line, its code line as its value and
  // its code -1 where that is not a number.
  const Group& TailGroup() const { return tailGroup_; }
  // Whether the code line of that group is whole, its line end written.
  bool TailCodeWhole() const { return tailCodeWhole_; }
  // A code line left without its value where the file is not cut off: a run-time error, that
  // of a code that is not a number or of a file ending after a group code.
  [[noreturn]] void RefuseTail() const;

 private:
  // The end of the next line, filling the buffer as needed (the bytes from from are kept, and
  // from moves with them): the index of its line feed, or the end of the data at the end of
  // the file.
  std::size_t FindLineEnd(std::size_t& from) {
    // Line ends from an index of the buffer's line feeds, not a memchr call per line: on the
    // bench/dxfcomplete sheet the collecting pass takes 214 ms instead of 258.
    if (nextFeed_ < feedCount_) [[likely]]
      return feeds_[nextFeed_++];
    return FindLineEndInNewData(from);
  }
  std::size_t FindLineEndInNewData(std::size_t& from);
  void IndexLineFeeds();
  [[noreturn]] void FailCode(std::string_view codeText, std::int64_t line) const;
  void Refill(std::size_t& keepFrom);

  textio::InputFile file_;
  std::string name_;
  std::vector<char> buffer_;
  std::vector<std::uint32_t> feeds_;  // where the line feeds of the indexed stretch stand
  std::size_t feedCount_ = 0;
  std::size_t nextFeed_ = 0;        // the first not yet passed
  std::size_t indexedTo_ = 0;       // the end of the indexed stretch
  std::size_t begin_ = 0;           // first unread byte
  std::size_t end_ = 0;             // end of the data in the buffer
  std::uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
  bool atFileEnd_ = false;
  bool lineFeedOnly_ = false;
  std::int64_t line_ = 0;
  Tail tail_ = Tail::kNone;
  Group tailGroup_;
  bool tailCodeWhole_ = false;
};

// The text without the blanks and tabs around it, which numbers in groups may have.
std::string_view TrimAround(std::string_view text);

// ParseGroupCode beyond its common case.
bool ParseGroupCodeText(std::string_view text, int& code);

// Whole-number text of a group code line: blanks around it allowed, nothing else.
inline bool ParseGroupCode(std::string_view text, int& code) {
  // Nearly every code line is three characters, the number right-aligned: read without a
  // branch per character. On the bench/dxfcomplete sheet the collecting pass takes 177 ms, not
  // 267 (from_chars).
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

inline bool GroupReader::Next(Group& group) {
  std::size_t start = begin_;
  std::size_t codeEnd = FindLineEnd(start);
  if (codeEnd == start && start == end_) return false;  // the end, between two groups
  const std::size_t valueStart = std::min(codeEnd + 1, end_);
  // The value line may need a refill, which moves the code line to the front of the buffer.
  const std::size_t codeLength = codeEnd - start;
  std::size_t keep = start;
  const std::size_t valueEnd = FindLineEnd(keep);
  const std::size_t shift = start - keep;
  start = keep;
  codeEnd -= shift;
  const std::size_t valueBegin = valueStart - shift;
  auto content = [&](std::size_t from, std::size_t to) {
    if (to > from && buffer_[to - 1] == '\r') --to;
    return std::string_view(buffer_.data() + from, to - from);
  };
  if (line_ == 0) lineFeedOnly_ = codeEnd < end_ && content(start, codeEnd).size() == codeLength;
  const std::string_view codeText = content(start, codeEnd);
  group.line = line_ + 1;
  group.offset = bufferOffset_ + start;
  if (valueBegin == end_ && atFileEnd_) {
    tail_ = Tail::kNoValue;
    tailCodeWhole_ = codeEnd < end_;
    tailGroup_ = group;
    tailGroup_.value = codeText;
    if (!ParseGroupCode(codeText, tailGroup_.code)) tailGroup_.code = -1;
    begin_ = end_;
    return false;
  }
  if (!ParseGroupCode(codeText, group.code)) FailCode(codeText, group.line);
  group.value = content(valueBegin, valueEnd);
  begin_ = std::min(valueEnd + 1, end_);
  group.raw = std::string_view(buffer_.data() + start, begin_ - start);
  if (valueEnd == end_ && atFileEnd_) {
    tail_ = Tail::kPartValue;
    tailGroup_ = group;
    tailCodeWhole_ = true;
    return false;
  }
  line_ += 2;
  return true;
}

template <typename Visit>
void GroupReader::ForEach(Visit&& visit) {
  Group group;
  for (;;) {
    // The groups whose two line feeds the index holds, but the first (whose line ends Next
    // looks at), read here; any other by Next.
    const char* const data = buffer_.data();
    const std::uint32_t* feed = feeds_.data() + nextFeed_;
    const std::uint32_t* const indexed = feeds_.data() + feedCount_;
    std::size_t start = begin_;
    std::int64_t line = line_;
    bool going = true;
    while (line != 0 && indexed - feed >= 2) {
      const std::size_t codeEnd = feed[0], valueEnd = feed[1];
      feed += 2;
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
      group.offset = bufferOffset_ + start;
      start = valueEnd + 1;
      if (!visit(static_cast<const Group&>(group))) {
        going = false;
        break;
      }
    }
    nextFeed_ = static_cast<std::size_t>(feed - feeds_.data());
    begin_ = start;
    line_ = line;
    if (!going || !Next(group) || !visit(static_cast<const Group&>(group))) return;
  }
}

}  // namespace dxfcomplete
