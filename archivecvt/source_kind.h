// What a file of the archive is: by its name's extension, then a check of its first lines.
#pragma once

#include <string>
#include <string_view>

namespace archivecvt {

enum class Kind {
  kSheet,             // .txf, a screen-entity file: sheetcvt, then dxfcomplete
  kPoints,            // .txt, a point file: markcvt, dxfcomplete, pointexport
  kAsciiPoints,       // .asc, an ASCII point file: pointexport
  kLayerTable,        // tnacadla.ndx
  kDescriptionTable,  // DC_LAYER
  kSettings,          // archivecvt.ini
  kOther,
};

// The kind a name gives, whatever the case of its letters (DOS names were case-blind).
Kind KindOfName(std::string_view name);
// The kind's word in the manifest.
const char* KindWord(Kind kind);
bool IsConvertible(Kind kind);

// The bytes to read from a file's start for CheckStart.
constexpr std::size_t kStartBytes = 4096;
// Why the start of a file of a convertible kind is not such a file ("empty file", ...), or the
// empty text when it looks like one. Ctrl+Z ends the text, and CR LF or LF end lines, as the
// programs read them.
std::string CheckStart(Kind kind, std::string_view start);

}  // namespace archivecvt
