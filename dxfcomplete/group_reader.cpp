// Group reading: two lines at a time out of a large block, each group left whole in the block
// so that its bytes can be copied as they stand.
#include "dxfcomplete/group_reader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "textio/error.h"
#include "textio/files.h"

namespace dxfcomplete {
namespace {

// Room for two lines of any DXF file that a reader accepts, many times over; a longer line is
// not a DXF file, and refusing it keeps memory flat.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

std::string_view TrimAround(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool ParseGroupCode(std::string_view text, int& code) {
  // Nearly every code line is blanks and a few digits: read without a trim or a call. On the
  // bench/dxfcomplete files this takes a sixth off a whole run (sheet 437 to 361 ms of CPU).
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  int value = 0;
  std::size_t digits = 0;
  for (; at < text.size() && digits < 5 && static_cast<unsigned>(text[at] - '0') < 10; ++at) {
    value = value * 10 + (text[at] - '0');
    ++digits;
  }
  if (digits > 0 && at == text.size()) {
    code = value;
    return true;
  }
  text = TrimAround(text);
  if (text.empty()) return false;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, code);
  return error == std::errc() && stop == end;
}

bool ParseReal(std::string_view text, double& value) {
  text = TrimAround(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value);
}

InputFile::InputFile(const std::string& path) : name_(path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    textio::Fail("cannot read " + path + ": " + std::string(textio::FileErrorMessage(errno)));
  }
}

InputFile::~InputFile() { std::fclose(file_); }

std::size_t InputFile::Read(char* to, std::size_t size) {
  const std::size_t got = std::fread(to, 1, size, file_);
  if (got < size && std::ferror(file_)) {
    textio::Fail("cannot read " + name_ + ": " + std::string(textio::FileErrorMessage(errno)));
  }
  return got;
}

GroupReader::GroupReader(const std::string& path, std::string name)
    : file_(path), name_(std::move(name)), buffer_(kBufferSize) {}

void GroupReader::Refill(std::size_t& keepFrom) {
  if (keepFrom > 0) {
    std::memmove(buffer_.data(), buffer_.data() + keepFrom, end_ - keepFrom);
    bufferOffset_ += keepFrom;
    end_ -= keepFrom;
    keepFrom = 0;
  }
  if (end_ == kBufferSize) {
    textio::Fail(name_ + " line " + std::to_string(line_ + 1) +
                 ": the line is too long for a DXF file");
  }
  const std::size_t got = file_.Read(buffer_.data() + end_, kBufferSize - end_);
  end_ += got;
  atFileEnd_ = got == 0;
}

std::size_t GroupReader::FindLineEnd(std::size_t& from, std::size_t searchFrom) {
  for (;;) {
    if (searchFrom < end_) {
      const void* const feed = std::memchr(buffer_.data() + searchFrom, '\n', end_ - searchFrom);
      if (feed != nullptr) return static_cast<const char*>(feed) - buffer_.data();
      searchFrom = end_;
    }
    if (atFileEnd_) return end_;
    const std::size_t before = from;
    Refill(from);
    searchFrom -= before - from;
  }
}

bool GroupReader::Next(Group& group) {
  std::size_t start = begin_;
  std::size_t codeEnd = FindLineEnd(start, start);
  if (codeEnd == start && start == end_) return false;  // the end, between two groups
  const std::size_t valueStart = std::min(codeEnd + 1, end_);
  // The value line may need a refill, which moves the code line to the front of the buffer.
  const std::size_t codeLength = codeEnd - start;
  std::size_t keep = start;
  const std::size_t valueEnd = FindLineEnd(keep, valueStart);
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
  line_ += 2;
  if (!ParseGroupCode(codeText, group.code)) {
    if (group.line == 1)
      textio::Fail(name_ + " is not a DXF file: it does not begin with a group code");
    textio::Fail(name_ + " line " + std::to_string(group.line) + ": the group code \"" +
                 std::string(codeText.substr(0, 40)) + "\" is not a number");
  }
  if (valueBegin == end_ && atFileEnd_) {
    textio::Fail(name_ + " line " + std::to_string(group.line) +
                 ": the file ends after a group code, without its value");
  }
  group.value = content(valueBegin, valueEnd);
  begin_ = std::min(valueEnd + 1, end_);
  group.raw = std::string_view(buffer_.data() + start, begin_ - start);
  group.offset = bufferOffset_ + start;
  return true;
}

}  // namespace dxfcomplete
