// Group reading: two lines at a time out of a large block, each group left whole in the block
// so that its bytes can be copied as they stand.
#include "dxfcomplete/group_reader.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "textio/byte_mask.h"
#include "textio/error.h"
#include "textio/failure_detail.h"

namespace dxfcomplete {
namespace {

// Room for two lines of any DXF file that a reader accepts, many times over; a longer line is
// not a DXF file, and refusing it keeps memory flat.
constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// The line ends are found 64 bytes at a time, so the buffer has that much room after its data.
constexpr std::size_t kChunk = 64;
// A line feed at most per byte, and the index is written eight entries at a time, so up to 63
// beyond the last: room for a mask's worth.
constexpr std::size_t kFeedSlack = 64;
// std::popcount without a target that has the instruction is a library call per mask, which
// takes a thirtieth of the survey.
int CountBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((bits * 0x0101010101010101) >> 56);
}

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal of at most 2^53 in its digits and 22 decimals, such as every coordinate
// the programs write: its digits as a whole number, exact in a double, divided by an exact
// power of ten, which rounds as from_chars does. false: from_chars must decide.
// On the bench/dxfcomplete sheet the collecting pass takes 177 ms instead of 209.
bool ParsePlainDecimal(std::string_view text, double& value) {
  const char* at = text.data();
  const char* end = at + text.size();
  const bool negative = at < end && *at == '-';
  if (negative) ++at;
  const char* const first = at;
  std::uint64_t digits = 0;
  auto take = [&] {
    for (; at < end && static_cast<unsigned>(*at - '0') < 10; ++at)
      digits = digits * 10 + (*at - '0');
  };
  take();
  std::size_t count = at - first, decimals = 0;
  if (at < end && *at == '.') {
    const char* const fraction = ++at;
    // Zeros that end the fraction change nothing: "2.5000" is 25 / 10.
    // Eight at a time first: on the bench/dxfcomplete points 96 ms instead of 102.
    for (; end - fraction >= 8 && std::memcmp(end - 8, "00000000", 8) == 0; end -= 8) {
    }
    while (end > fraction && end[-1] == '0') --end;
    take();
    decimals = at - fraction;
    count += decimals;
  }
  // At most 19 digits keep the whole number in 64 bits, unrounded.
  if (at != end || count == 0 || count > 19 || decimals > 22 || digits > std::uint64_t{1} << 53) {
    return false;
  }
  const double magnitude = static_cast<double>(digits) / kPowers[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

std::string_view TrimAround(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

bool ParseGroupCodeText(std::string_view text, int& code) {
  // Mostly a number right-aligned in a wider field ("  70", the "     0" of a flag): blanks,
  // then at most nine digits, read by hand. On the bench/dxfcomplete points, a tenth of the
  // survey's work was trimming and from_chars for them.
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && text.size() - at <= 9) {
    int value = 0;
    for (; at < text.size() && static_cast<unsigned>(text[at] - '0') < 10; ++at) {
      value = value * 10 + (text[at] - '0');
    }
    if (at == text.size()) {
      code = value;
      return true;
    }
  }
  text = TrimAround(text);
  if (text.empty()) return false;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, code);
  return error == std::errc() && stop == end;
}

bool ParseReal(std::string_view text, double& value) {
  if (ParsePlainDecimal(text, value)) return true;
  text = TrimAround(text);
  // from_chars takes no plus sign; after one, a second sign is no number ("+-1").
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value);
}

GroupReader::GroupReader(const std::string& path, std::string name)
    : file_(path, std::move(name)),
      block_(new char[kBlockSize + kChunk]),
      feeds_(new std::uint32_t[kBlockSize + kFeedSlack]) {}

bool GroupReader::Fill(std::size_t keepFrom) {
  if (keepFrom == 0 && end_ == kBlockSize) {  // not one group in the block: one line too long
    const std::int64_t longLine = line_ + (feedCount_ > 0 ? 2 : 1);  // its value, its code
    textio::Fail(file_.Name() + " line " + std::to_string(longLine) +
                 ": the line is too long for a DXF file");
  }
  std::memmove(block_.get(), block_.get() + keepFrom, end_ - keepFrom);
  blockOffset_ += keepFrom;
  end_ -= keepFrom;
  const std::size_t got = file_.Read(block_.get() + end_, kBlockSize - end_);
  end_ += got;
  // The line feeds 64 bytes to a mask, written out eight at a time whether or not the mask
  // holds eight, so that the loop rarely mispredicts (a memchr per line takes a fifth longer).
  std::uint32_t* out = feeds_.get();
  for (std::size_t at = 0; at < end_; at += kChunk) {
    std::uint64_t mask = textio::ByteMask(block_.get() + at, '\n');
    if (end_ - at < kChunk) mask &= (std::uint64_t{1} << (end_ - at)) - 1;
    const int count = CountBits(mask);
    std::uint32_t* write = out;
    do {
      for (int i = 0; i < 8; ++i) {
        write[i] = static_cast<std::uint32_t>(at + std::countr_zero(mask));
        mask &= mask - 1;
      }
      write += 8;
    } while (mask != 0);
    out += count;
  }
  feedCount_ = static_cast<std::size_t>(out - feeds_.get());
  return got > 0;
}

// What is left after the last whole group: nothing, or a group that the file's end cut.
void GroupReader::KeepTail() {
  if (end_ == 0) return;
  tailBytes_.assign(block_.get(), end_);
  const std::string_view rest = tailBytes_;
  auto content = [](std::string_view line) {
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
  };
  const std::size_t codeEnd = rest.find('\n');
  tail_.line = line_ + 1;
  tail_.offset = blockOffset_;
  tail_.raw = rest;
  tail_.value = content(rest.substr(0, codeEnd));
  if (codeEnd == std::string_view::npos || codeEnd + 1 == rest.size()) {
    tail_.cut = codeEnd == std::string_view::npos ? Cut::kInCode : Cut::kAfterCode;
    tailCodeIsNumber_ = ParseGroupCode(tail_.value, tail_.code);
    if (!tailCodeIsNumber_) tail_.code = -1;
    return;
  }
  if (!ParseGroupCode(tail_.value, tail_.code)) FailCode(tail_.value, tail_.line);
  tail_.value = content(rest.substr(codeEnd + 1));
  tail_.cut = Cut::kInValue;
}

void GroupReader::FailCode(std::string_view codeText, std::int64_t line) const {
  if (line == 1)
    textio::Fail(file_.Name() + " is not a DXF file: it does not begin with a group code");
  textio::Fail(file_.Name() + " line " + std::to_string(line) + ": the group code \"" +
               textio::Printable(codeText.substr(0, 40)) + "\" is not a number");
}

void GroupReader::RefuseTail() const {
  if (!tailCodeIsNumber_) FailCode(tail_.value, tail_.line);
  textio::Fail(file_.Name() + " line " + std::to_string(tail_.line) +
               ": the file ends after a group code, without its value");
}

}  // namespace dxfcomplete
