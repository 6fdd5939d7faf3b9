// The text operations, on bytes: no code page beyond the ASCII letters of UpperCase.
#include "textio/text_operations.h"

#include <algorithm>
#include <cstring>

#include "textio/error.h"

namespace textio {

// Only the space byte counts as a blank here and in the other trims; tabs and line ends stay. A
// text of blanks alone gives an empty one.
std::string TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

// Unlike its two neighbours this copies nothing: the result points into the caller's bytes and is
// good only while they are.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // A non-blank exists by now, so the backward search cannot miss. "  ab " has first 2 and last 3,
  // giving length 2.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Only ASCII letters are folded; bytes from 128 up must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

std::string MidText(std::string_view text, int start) {
  if (start < 1) Fail(kIllegalFunctionCall);
  const auto first = static_cast<std::size_t>(start - 1);
  // Positions count from 1, and a start past the end gives an empty text, not an error.
  return first >= text.size() ? std::string() : std::string(text.substr(first));
}

std::string MidText(std::string_view text, int start, int count) {
  if (start < 1 || count < 0) Fail(kIllegalFunctionCall);
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return std::string();
  // substr cuts a count that runs past the end down to what is left.
  return std::string(text.substr(first, static_cast<std::size_t>(count)));
}

std::string LeftText(std::string_view text, int n) {
  if (n < 0) Fail(kIllegalFunctionCall);
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string RightText(std::string_view text, int n) {
  if (n < 0) Fail(kIllegalFunctionCall);
  // Without this limit, size minus count would wrap around when n exceeds the length.
  const auto count = std::min(static_cast<std::size_t>(n), text.size());
  return std::string(text.substr(text.size() - count));
}

// The result counts from the start of text, not from start: seeking "b" in "abcabc" from 3 gives
// 5. 0 means not found; an empty sought text is found at start itself.
int FindText(int start, std::string_view text, std::string_view sought) {
  if (start < 1) Fail(kIllegalFunctionCall);
  const auto first = static_cast<std::size_t>(start - 1);
  if (text.empty() || first >= text.size()) return 0;
  const std::size_t found = text.find(sought, first);
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  // memcmp compares bytes as unsigned, so codes 128 to 255 sort above ASCII. When the common part
  // is equal, the shorter text comes first.
  const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (bytes != 0) return bytes < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string CharText(int code) {
  if (code < 0 || code > 255) Fail(kIllegalFunctionCall);
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int FirstCode(std::string_view text) {
  if (text.empty()) Fail(kIllegalFunctionCall);
  // The cast keeps codes 128 to 255 from coming out negative where char is signed.
  return static_cast<unsigned char>(text[0]);
}

// A count beyond the longest text is refused like any other result that no text can hold.
std::string RepeatText(int n, std::string_view text) {
  if (text.empty() || n < 0 || static_cast<std::size_t>(n) > kMaxTextLength) {
    Fail(kIllegalFunctionCall);
  }
  // Just the first byte is repeated: 3 and "ab" give "aaa".
  return std::string(static_cast<std::size_t>(n), text[0]);
}

std::string JoinText(std::string_view a, std::string_view b) {
  // A result of exactly kMaxTextLength bytes is still allowed.
  if (a.size() + b.size() > kMaxTextLength) Fail(kIllegalFunctionCall);
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined += a;
  joined += b;
  return joined;
}

}  // namespace textio
