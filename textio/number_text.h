// Number texts: how each of the four value kinds is written, and how a value is taken from one
// kind into another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace textio {

// The four value kinds are the four C++ types int16_t, int32_t, float and double; every call
// names one of them exactly. Any other arithmetic type is refused at compile time, so no
// implicit conversion can choose a kind.
template <class T>
concept Arithmetic = std::is_arithmetic_v<T>;

// Sign character (blank or minus) followed by the digits; no trailing blank. Never depends on
// the locale.
std::string NumberText(std::int16_t value);
std::string NumberText(std::int32_t value);
std::string NumberText(float value);
std::string NumberText(double value);
template <Arithmetic T>
std::string NumberText(T) = delete;

// NumberText followed by one blank: the form of every number written as an item of a line.
std::string PrintedNumberText(std::int16_t value);
std::string PrintedNumberText(std::int32_t value);
std::string PrintedNumberText(float value);
std::string PrintedNumberText(double value);
template <Arithmetic T>
std::string PrintedNumberText(T) = delete;

// The room that any number text of a real needs: the sign, a point, 15 zeros and a digit, or
// 16 digits and a point, or the sign, a digit, a point, 15 digits and a three-digit exponent;
// the blank of the printed form; the slack of the fixed 16-byte stores that build it.
inline constexpr std::size_t kNumberTextRoom = 48;
// NumberText of a 64-bit real written at out, which has kNumberTextRoom bytes; its length is
// returned. For the writers of millions of values, which need no string of their own.
std::size_t WriteNumberText(double value, char* out);

// The digits that the number text of a real shows, before they are laid out: magnitude =
// digits x 10^exponent, the digits read as a whole number. A writer that lays out numbers its
// own way (a plain decimal where the number text would take an exponent) starts from these.
struct NumberDigits {
  bool negative = false;              // the sign character is a minus; never for zero
  std::array<char, 16> characters{};  // '0' to '9', the first digit first
  int count = 0;     // digits shown: 1 to 16 (1 to 7 for a 32-bit real), no trailing
                     // zero; zero is the one digit 0; 0 for infinity or not-a-number
  int exponent = 0;  // exponent + count is the number of digits before the point

  std::string_view Digits() const { return {characters.data(), static_cast<std::size_t>(count)}; }
};

// The digits of the value's number text: rounded to 16 digits for a 64-bit real, to 7 for a
// 32-bit real, by the rule of number texts (first dropped digit 5 or more going up).
NumberDigits NumberDigitsOf(double value);
NumberDigits NumberDigitsOf(float value);
template <Arithmetic T>
NumberDigits NumberDigitsOf(T) = delete;

// The nearest integer, halves going to the even one; outside the kind's range "Overflow".
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);
// The nearest 32-bit real; beyond its range "Overflow".
float ToSingle(double value);

// Hexadecimal digits (A-F in capitals, no leading zeros) of the 32-bit pattern of the value.
std::string HexText(std::int32_t value);

}  // namespace textio
