// The words of a failure's detail: where a run-time error met the user's files, as the report's
// copy on stderr shows it under the message. The screen and the log never show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace textio {

// The bytes as they may reach a terminal: those outside printable ASCII as \xHH, never sent.
std::string Printable(std::string_view bytes);

// "NAME, line N: what".
std::string LineDetail(std::string_view name, std::int64_t number, std::string_view what);

// The start of a line in double quotes, its first 40 bytes and "..." when there are more.
std::string QuotedLineStart(std::string_view line);

// Whether the message is one that a bad line in a file causes once it has been read.
bool IsAboutLineContent(std::string_view message);

// What was wrong with the named file, in plain words; empty when the message says it all.
std::string_view FileFailureWords(std::string_view message, std::string_view name);

// "NAME: what was wrong", or the name alone; nothing for a run stopped by the user, and for an
// empty name the words that none was given.
std::string FileFailureDetail(std::string_view message, std::string_view name);

}  // namespace textio
