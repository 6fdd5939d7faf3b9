// The groups of a DXF file, read in large blocks: a code line and its value line at a time,
// with the line number and byte offset where each group starts, so that a later pass can copy
// whole stretches of the file byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dxfcomplete {

struct Group {
  int code = 0;
  std::string_view value;    // without its line end
  std::string_view raw;      // both lines as they stand in the file, line ends included
  std::int64_t line = 0;     // line number of the code line, from 1
  std::uint64_t offset = 0;  // byte offset of the code line
};

// An input file opened for reading; the OS error of a failed open or read is a run-time error
// naming the file.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  // Up to size bytes at to; 0 at the end of the file.
  std::size_t Read(char* to, std::size_t size);
  // The same from the file's byte offset, leaving the place Read reads from as it was.
  std::size_t ReadAt(char* to, std::size_t size, std::uint64_t offset);
  [[noreturn]] void FailRead(int error) const;
  const std::string& Name() const { return name_; }
  int Descriptor() const { return descriptor_; }

 private:
  std::string name_;
  int descriptor_ = -1;
};

class GroupReader {
 public:
  // name is how messages name the file.
  GroupReader(const std::string& path, std::string name);
  // The next group; false at the end of the file. A code line that is not a whole number, a
  // file ending after a code line, or a line too long for any DXF file is a run-time error
  // naming the line. The views hold until the next call.
  bool Next(Group& group);
  // Whether the file's first line ends with a line feed alone: it is then written that way.
  bool EndsLinesWithLineFeed() const { return lineFeedOnly_; }
  std::int64_t LinesRead() const { return line_; }

 private:
  // The end of the next line, filling the buffer as needed (the bytes from from are kept, and
  // from moves with them): the index of its line feed, or the end of the data at the end of
  // the file.
  std::size_t FindLineEnd(std::size_t& from);
  void IndexLineFeeds();
  void Refill(std::size_t& keepFrom);

  InputFile file_;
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
};

// Whole-number text of a group code line: blanks around it allowed, nothing else.
bool ParseGroupCode(std::string_view text, int& code);

// A real written by a DXF group: the whole text, blanks around it allowed; false when it is
// not one (or not finite).
bool ParseReal(std::string_view text, double& value);

}  // namespace dxfcomplete
