// The working folder's names (SOURCE.TXF, tnacadla.ndx...) mean nothing to the user, so each is
// put back as the archive's path of the file it stands for.
#include "archivecvt/reason.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "textio/text_operations.h"

namespace archivecvt {

namespace {

std::vector<std::string_view> NonEmptyLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// The shown path of a working-folder name, whatever the case of its letters; the name itself
// when it is none of them.
std::string Shown(std::string_view name, const NameMap& names) {
  for (const auto& [work, shown] : names) {
    if (textio::EqualIgnoringCase(work, name)) return shown;
  }
  return std::string(name);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// "NAME, line N: content" or "NAME: what" of a DOS program's detail line; message is the
// report's first line.
std::string FromDetail(std::string_view message, std::string_view detail, const NameMap& names) {
  detail.remove_prefix(std::min(detail.find_first_not_of(' '), detail.size()));
  const std::size_t comma = detail.find(", line ");
  if (comma != std::string_view::npos) {
    const std::size_t colon = detail.find(':', comma);
    const std::string_view number = detail.substr(comma + 7, colon - comma - 7);
    if (colon != std::string_view::npos && AllDigits(number)) {
      return Shown(detail.substr(0, comma), names) + ":" + std::string(number) + ": " +
             std::string(message) + ":" + std::string(detail.substr(colon + 1));
    }
  }
  const std::size_t colon = detail.find(": ");
  if (colon == std::string_view::npos)
    return std::string(message) + " (" + std::string(detail) + ")";
  return std::string(message) + " (" + Shown(detail.substr(0, colon), names) +
         std::string(detail.substr(colon)) + ")";
}

// "FILE:LINE: reason" or "FILE: reason" of our commands, the program's name already cut off.
std::string FromMessage(std::string_view message, const NameMap& names) {
  const std::size_t colon = message.find(':');
  if (colon == std::string_view::npos) return std::string(message);
  const std::string shown = Shown(message.substr(0, colon), names);
  if (shown == message.substr(0, colon)) return std::string(message);
  return shown + std::string(message.substr(colon));
}

}  // namespace

std::string FailureReason(std::string_view program, const ChildResult& result,
                          std::string_view errors, double timeoutSeconds, const NameMap& names) {
  const std::string name(program);
  switch (result.end) {
    case ChildResult::End::kNotStarted:
      return "cannot start " + name + ": " + result.error;
    case ChildResult::End::kTimedOut:
      return name + " did not finish within " + std::to_string(static_cast<long>(timeoutSeconds)) +
             " s and was stopped";
    case ChildResult::End::kSignalled:
      return name + " was ended by signal " + std::to_string(result.code) + " (" +
             strsignal(result.code) + ")";
    case ChildResult::End::kStopped:
      return name + " was stopped";
    case ChildResult::End::kExited:
      break;
  }
  const std::vector<std::string_view> lines = NonEmptyLines(errors);
  if (lines.empty()) return name + " failed with exit status " + std::to_string(result.code);
  const std::string prefix = name + ": ";
  // Warnings come before the error that ended the run: the error is the last such line.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->substr(0, prefix.size()) == prefix && line->substr(prefix.size(), 8) != "warning:") {
      return FromMessage(line->substr(prefix.size()), names);
    }
  }
  if (lines.size() >= 2 && lines[1].front() == ' ') return FromDetail(lines[0], lines[1], names);
  return std::string(lines.back());
}

}  // namespace archivecvt
