// The PC's code page 437, in which Tarnel files are written, as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pointexport {

// Appends text to out as UTF-8: bytes below 128 as they are, the others by code page 437
// (248 is the degree sign).
void AppendUtf8(std::string_view text, std::string& out);

}  // namespace pointexport
