// The text-to-number rule: how every number read from a file, an argument or an answer is
// taken from its text.
#pragma once

#include <cstddef>
#include <string_view>

namespace textio {

struct ScannedNumber {
  double value = 0;       // the nearest 64-bit real; 0 when the text holds no digits
  std::size_t end = 0;    // index just past the last character that belongs to the number
  bool overflow = false;  // the magnitude is beyond the 64-bit range (value then unusable)
};

// Reads a number from the start of the text by the text-to-number rule (leading blanks, tabs
// and line feeds skipped; "&H", "&O" and "&" radix prefixes; blanks inside a decimal number
// ignored; E or D exponents). Never fails.
ScannedNumber ScanNumber(std::string_view text);

// ScanNumber's value; a magnitude beyond the 64-bit range is "Overflow".
double ParseNumber(std::string_view text);

// True when no number read from the text, or from any piece of it, can be "Overflow": the text
// is shorter than 300 bytes and holds no letter (so no exponent) and no "&" (so no radix
// prefix). False says only that the text has to be read to know. For a reader that need not
// keep a field's value but must stop where reading it would.
bool CannotOverflow(std::string_view text);

}  // namespace textio
