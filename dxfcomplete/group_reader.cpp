// Group reading: two lines at a time out of a large block, each group left whole in the block
// so that its bytes can be copied as they stand.
#include "dxfcomplete/group_reader.h"

#include <bit>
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
constexpr std::size_t kSlack = 8;

std::string_view TrimAround(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool ParseGroupCode(std::string_view text, int& code) {
  // Nearly every code line is blanks and a few digits: read without a trim or a call.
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

namespace {

// A plain decimal of at most 2^53 as its digits without the point and at most 10^22 as its
// divisor: both exact, so one division gives the nearest real, as from_chars would.
bool ParsePlainDecimal(std::string_view text, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  at += negative;
  std::uint64_t digits = 0;
  int scale = 0, zeros = 0, count = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (digit >= 10) return false;
    ++count;
    if (point && digit == 0) {  // trailing zeros of the fraction change nothing
      ++zeros;
      continue;
    }
    for (; zeros > 0; --zeros, scale += point) {
      if (digits > kExactLimit / 10) return false;
      digits *= 10;
    }
    if (digits > (kExactLimit - digit) / 10) return false;
    digits = digits * 10 + digit;
    scale += point;
  }
  if (count == 0 || scale > 22) return false;
  value = static_cast<double>(digits) / kPowers[scale];
  if (negative) value = -value;
  return true;
}

}  // namespace

bool ParseReal(std::string_view text, double& value) {
  if (ParsePlainDecimal(text, value)) return true;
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
    : file_(path), name_(std::move(name)), buffer_(kBufferSize + kSlack) {}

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
      // Most lines are a few bytes long: a word at a time finds their end before a call
      // would. The buffer has a word of slack after its data, so the loads stay inside it.
      for (int word = 0; word < 3 && searchFrom < end_; ++word, searchFrom += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, buffer_.data() + searchFrom, 8);
        const std::uint64_t x = bytes ^ 0x0a0a0a0a0a0a0a0aull;
        const std::uint64_t feeds = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
        if (feeds != 0) {
          const std::size_t at = searchFrom + static_cast<std::size_t>(std::countr_zero(feeds)) / 8;
          if (at < end_) return at;
        }
      }
      searchFrom = std::min(searchFrom, end_);
      const void* const feed =
          searchFrom < end_ ? std::memchr(buffer_.data() + searchFrom, '\n', end_ - searchFrom)
                            : nullptr;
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
