// What markcvt and sheetcvt would ask, and pointexport's CRS: for the whole archive from the
// command line, and for a folder and below from its archivecvt.ini.
#pragma once

#include <string>
#include <string_view>

namespace archivecvt {

// Every value as the programs' command lines take it; the defaults are the demo's answers.
struct Settings {
  std::string scale = "50";    // 1 inch = N feet: sheetcvt's AutoCAD scale, markcvt's map scale
  std::string leroy = "0.08";  // markcvt's Leroy size in inches
  std::string digits = "2";
  std::string defaultLayer = "MISC";
  std::string heightMode = "1";
  std::string crs;  // empty: no defined system
};

// Sets key (scale, leroy, digits, default-layer, height-mode, crs) to value; the reason it is
// refused (unknown key, not a number...), or the empty text.
std::string ApplySetting(Settings& settings, std::string_view key, std::string_view value);

// Applies the `key = value` lines of an archivecvt.ini text (blank lines and lines starting
// with # left out); the first refusal as "LINE: reason", or the empty text.
std::string ApplySettingsFile(Settings& settings, std::string_view text);

}  // namespace archivecvt
