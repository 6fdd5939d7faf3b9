// Values reach the DOS programs through a command tail that blanks split, so each is checked to
// be one word of the expected form before it is used.
#include "archivecvt/settings.h"

#include <charconv>

namespace archivecvt {

namespace {

// Reads settings from key and value pairs, one at a time or from a text of lines.
// ApplySettingsFile cuts the text into lines, trims both sides of the equals sign and passes them
// to ApplySetting, which picks the check by key and stores the value as text. Refusals travel back
// as a message, with the line number put in front for a file; an empty string means success.
std::string_view Trim(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

bool IsPositiveNumber(std::string_view text) {
  double value = 0;
  // from_chars stops at the first character that does not fit, so end must reach the text's end:
  // "50 X" stops after "50" and is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

bool IsIntegerIn(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool IsLayerName(std::string_view text) {
  // The loop below would accept an empty name, as it would find no illegal character.
  if (text.empty()) return false;
  for (char c : text) {
    const bool legal = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '$' || c == '_' || c == '-';
    if (!legal) return false;
  }
  return true;
}

}  // namespace

// A field is assigned only after its check, so a refused value leaves the settings as they were.
std::string ApplySetting(Settings& settings, std::string_view key, std::string_view value) {
  const std::string text(value);
  if (key == "scale" || key == "leroy") {
    if (!IsPositiveNumber(value)) return std::string(key) + " must be a positive number";
    (key == "scale" ? settings.scale : settings.leroy) = text;
  } else if (key == "digits") {
    if (!IsIntegerIn(value, 0, 9)) return "digits must be a whole number from 0 to 9";
    settings.digits = text;
  } else if (key == "height-mode") {
    if (!IsIntegerIn(value, 0, 1)) return "height-mode must be 0 or 1";
    settings.heightMode = text;
  } else if (key == "default-layer") {
    if (!IsLayerName(value)) {
      return "default-layer must be a layer name of letters, digits, $, _ and -";
    }
    settings.defaultLayer = text;
  } else if (key == "crs") {
    settings.crs = text;
  } else {
    return "unknown setting " + std::string(key);
  }
  return {};
}

// Stops at the first refusal; the lines before it stay applied.
std::string ApplySettingsFile(Settings& settings, std::string_view text) {
  int lineNumber = 0;
  while (!text.empty()) {
    // Blank lines and comments count too, so the number matches what an editor shows.
    ++lineNumber;
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    // Without a final newline, end equals the text's size, and the limit keeps remove_prefix in
    // range.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return std::to_string(lineNumber) + ": not a line of the form key = value";
    }
    const std::string refused =
        ApplySetting(settings, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    if (!refused.empty()) return std::to_string(lineNumber) + ": " + refused;
  }
  return {};
}

}  // namespace archivecvt
