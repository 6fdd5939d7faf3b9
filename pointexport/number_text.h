// The numbers of pointexport's text outputs (LandXML, CSV): the shortest plain decimal that reads
// back as the same double, so that a value the file holds as 512.25 is written 512.25, and
// 100000 is never 1e+05.
#pragma once

#include <cstddef>

namespace pointexport {

// The room WriteNumberText needs: a sign, "0.", five zeros and 17 digits, or a shortest text in
// exponent form, with slack.
inline constexpr std::size_t kNumberTextRoom = 32;

// Writes value at out, which has kNumberTextRoom bytes, and returns the end of the text (not
// terminated). The text is std::to_chars's shortest in fixed notation ("-0" keeps its sign);
// a magnitude of 1e15 or more, below 1e-6 (not zero), infinity or not-a-number is written as
// std::to_chars's plain shortest, which may take an exponent.
char* WriteNumberText(double value, char* out);

}  // namespace pointexport
