// Number texts, the text-to-number rule, format strings and the text operations that every
// Tarnel program writes and reads its numbers and texts by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace textio {

// A text holds at most this many bytes; a longer result is "Illegal function call".
inline constexpr std::size_t kMaxTextLength = 32767;

// --- Number texts -------------------------------------------------------------------------
// The four value kinds are the four C++ types int16_t, int32_t, float and double; every call
// names one of them exactly. Any other arithmetic type is refused at compile time, so no
// implicit conversion can choose a kind.

// Sign character (blank or minus) followed by the digits; no trailing blank. Never depends on
// the locale.
std::string NumberText(std::int16_t value);
std::string NumberText(std::int32_t value);
std::string NumberText(float value);
std::string NumberText(double value);
template <class T>
  requires std::is_arithmetic_v<T>
std::string NumberText(T) = delete;

// The room that any number text of a real needs: the sign, a point, 15 zeros and a digit, or
// 16 digits and a point, or the sign, a digit, a point, 15 digits and a three-digit exponent;
// the blank of the printed form; the slack of the fixed 16-byte stores that build it.
inline constexpr std::size_t kNumberTextRoom = 48;
// NumberText of a 64-bit real written at out, which has kNumberTextRoom bytes; its length is
// returned. For the writers of millions of values, which need no string of their own.
std::size_t WriteNumberText(double value, char* out);

// NumberText followed by one blank: the form of every number written as an item of a line.
std::string PrintedNumberText(std::int16_t value);
std::string PrintedNumberText(std::int32_t value);
std::string PrintedNumberText(float value);
std::string PrintedNumberText(double value);
template <class T>
  requires std::is_arithmetic_v<T>
std::string PrintedNumberText(T) = delete;

// --- Format strings -----------------------------------------------------------------------
using FormatItem = std::variant<std::int16_t, std::int32_t, float, double, std::string_view>;

// One line built from the format's "#" runs and "\  \" fields, items taken in order, the
// format restarting while items remain. A format without a field, or a field of more than 24
// digits, is "Illegal function call"; a text for a "#" field or a number for a string field is
// "Type mismatch".
std::string FormatUsing(std::string_view format, std::initializer_list<FormatItem> items);

// --- Text to number -----------------------------------------------------------------------
struct ScannedNumber {
  double value = 0;        // the nearest 64-bit real; 0 when the text holds no digits
  std::size_t end = 0;     // index just past the last character that belongs to the number
  bool overflow = false;   // the magnitude is beyond the 64-bit range (value then unusable)
};

// Reads a number from the start of the text by the text-to-number rule (leading blanks, tabs
// and line feeds skipped; "&H", "&O" and "&" radix prefixes; blanks inside a decimal number
// ignored; E or D exponents). Never fails.
ScannedNumber ScanNumber(std::string_view text);

// ScanNumber's value; a magnitude beyond the 64-bit range is "Overflow".
double ParseNumber(std::string_view text);

// --- Kind conversions ---------------------------------------------------------------------
// The nearest integer, halves going to the even one; outside the kind's range "Overflow".
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);
// The nearest 32-bit real; beyond its range "Overflow".
float ToSingle(double value);

// Hexadecimal digits (A-F in capitals, no leading zeros) of the 32-bit pattern of the value.
std::string HexText(std::int32_t value);

// --- Text operations ----------------------------------------------------------------------
// Positions count from 1. Only the blank (code 32) is trimmed.
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string_view TrimBlanks(std::string_view text);  // both ends, as a view of the text
std::string UpperCase(std::string_view text);  // a-z to A-Z, every other byte unchanged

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
