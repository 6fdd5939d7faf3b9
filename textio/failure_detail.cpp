// The words of a failure's detail, as the report's copy on stderr shows them under the message.
#include "textio/failure_detail.h"

#include <filesystem>

#include "textio/dos_names.h"
#include "textio/error.h"

namespace textio {
namespace {

// Builds the detail text of a failure from its message, the file's name and, for some failures, a
// line. Messages are recognised by their exact text, so a reworded one loses its explanation and
// leaves the name alone. Where one message has several causes, the name's form or a fresh look at
// the file system decides between them.
constexpr std::size_t kShownLineStart = 40;  // bytes of a failing line that the detail shows

bool HasFolder(std::string_view name) { return name.find_first_of("/\\") != name.npos; }

// The same test by which ResolveFileName refuses a name; the two must agree for "Path not found"
// to be explained rightly.
bool HasDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// What the name stands for, looked at without following a last symlink; none when the name
// resolves to nothing.
std::filesystem::file_status StatusOf(std::string_view name) {
  // A failure is already being described, so neither call may raise another. The empty status is
  // neither a folder nor a link, which leads FileFailureWords to its general answer.
  try {
    std::error_code ignored;
    return std::filesystem::symlink_status(ResolveFileName(name), ignored);
  } catch (const RuntimeError&) {
    return {};
  }
}

}  // namespace

std::string Printable(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, 0xFF would be -1 and its shifted value a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(c);
    } else {
      text.append("\\x").push_back(kHex[byte >> 4]);
      text.push_back(kHex[byte & 0xF]);
    }
  }
  return text;
}

// Only the name is escaped here: text from a file must come in what already escaped, as
// QuotedLineStart gives it.
std::string LineDetail(std::string_view name, std::int64_t number, std::string_view what) {
  return Printable(name) + ", line " + std::to_string(number) + ": " + std::string(what);
}

std::string QuotedLineStart(std::string_view line) {
  // Cut before escaping, so 40 bytes can show as up to 160 characters.
  std::string text = '"' + Printable(line.substr(0, kShownLineStart)) + '"';
  if (line.size() > kShownLineStart) text += "...";
  return text;
}

bool IsAboutLineContent(std::string_view message) {
  return message == kIllegalFunctionCall || message == kOverflow || message == kTypeMismatch ||
         message == kSubscriptOutOfRange;
}

std::string_view FileFailureWords(std::string_view message, std::string_view name) {
  if (message == kFileNotFound) {
    return HasFolder(name) ? "no such file in that folder" : "no such file in the current folder";
  }
  if (message == kPathNotFound) {
    return HasDriveLetter(name) ? "drive letters are not used on this system" : "no such folder";
  }
  if (message == kFileAlreadyOpen) return "already open, or read, in this run";
  if (message == "Permission denied") return "permission denied";
  if (message == "Bad file name") return "not a usable file name";
  if (message == "Path/File access error") {
    const std::filesystem::file_status status = StatusOf(name);
    if (std::filesystem::is_directory(status)) return "a folder, not a file";
    if (std::filesystem::is_symlink(status)) return "a symbolic link, which is refused here";
    return "the file system refuses access to it";
  }
  if (message == "Too many files") return "too many files are open";
  if (message == kSourceReadOnce) return "a pipe or a device, which gives its lines only once";
  if (message == "Disk full") return "no room left to write it";
  if (message == "Device unavailable") return "no device answers to that name";
  if (message == kDeviceIoError) return "the device failed";
  return {};
}

std::string FileFailureDetail(std::string_view message, std::string_view name) {
  // Tested before the empty name, so a break gives no detail even when no name was given.
  if (message == kBreak) return {};
  if (name.empty()) return "no file name was given";
  const std::string_view words = FileFailureWords(message, name);
  return words.empty() ? Printable(name) : Printable(name) + ": " + std::string(words);
}

}  // namespace textio
