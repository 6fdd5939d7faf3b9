// The text operations whose edge rules the programs rely on: trimming, cutting, searching,
// comparing and building texts, byte by byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

// A text holds at most this many bytes; a longer result is "Illegal function call".
inline constexpr std::size_t kMaxTextLength = 32767;

// Positions count from 1. Only the blank (code 32) is trimmed.
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string_view TrimBlanks(std::string_view text);  // both ends, as a view of the text
std::string UpperCase(std::string_view text);        // a-z to A-Z, every other byte unchanged
// Whether the texts are one, a-z and A-Z being the same letters and every other byte itself.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Up to count bytes from position start (without a count: the rest). start < 1 or count < 0 is
// "Illegal function call"; a start beyond the end gives the empty text.
std::string MidText(std::string_view text, int start);
std::string MidText(std::string_view text, int start, int count);
// The first (last) n bytes, or the whole text; n < 0 is "Illegal function call".
std::string LeftText(std::string_view text, int n);
std::string RightText(std::string_view text, int n);
// Position of the first occurrence of sought at or after start, 0 when none; start < 1 is
// "Illegal function call"; an empty sought text is found at start while start <= length.
int FindText(int start, std::string_view text, std::string_view sought);
// Negative, zero or positive: bytes compared unsigned, a prefix being the smaller.
int CompareText(std::string_view a, std::string_view b);
// The one-byte text of a code 0-255, else "Illegal function call".
std::string CharText(int code);
// The code of the first byte; the empty text is "Illegal function call".
int FirstCode(std::string_view text);
// The first byte of text repeated n times; an empty text or n < 0 is "Illegal function call".
std::string RepeatText(int n, std::string_view text);
// a followed by b; a result longer than kMaxTextLength is "Illegal function call".
std::string JoinText(std::string_view a, std::string_view b);

}  // namespace textio
