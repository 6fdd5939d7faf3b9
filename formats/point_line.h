// One line of a Tarnel ASCII point file: "number,north,east,elevation,description", cut at its
// first four commas (the description may hold more). Two readings share the one cut:
// ParsePointLine, which skips title lines and gives the description key, and CutPointRecord,
// which takes every line as a record and gives views into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formats {

inline constexpr std::string_view kStationKey = "STATION";
inline constexpr std::string_view kNoDescriptionKey = "NODEF";

// markcvt's reading: a point with its description and key.
struct PointRecord {
  std::int16_t number = 0;
  double y = 0;  // north
  double x = 0;  // east
  double elevation = 0;
  std::string description;  // after the fourth comma, trimmed, case kept
  std::string key;          // "NODEF", "STATION" or the description in capitals
};

// The point of one line, or nullopt when the line is blank or its X and Y are both 0 (as a
// title line of words gives). Fewer than four commas is "Illegal function call", before any
// field is read; a point number outside the 16-bit range is "Overflow".
std::optional<PointRecord> ParsePointLine(std::string_view line);

// areacut's reading: every line is a record; the texts of the values are views into the line,
// so the record lives only as long as the text it was cut from.
struct PointView {
  std::string_view line;  // the source line without its blanks at both ends, copied as it is
  std::int16_t number = 0;
  double north = 0;
  double east = 0;
  double elevation = 0;
  // The texts the three values are read from, between the first and the fourth comma.
  std::string_view northText;
  std::string_view eastText;
  std::string_view elevationText;
  // The description after the fourth comma is never read.
};

enum class Coordinates {
  kRead,
  kCheckOnly,  // north, east and elevation stay 0, but every line fails as it would when read
  // North, east and elevation stay 0 and only their texts are cut, for a line that has already
  // been checked: an overflow in them goes unnoticed.
  kTextsOnly,
};

// Reads point number, north, east and elevation of the line. A line with fewer than four commas
// is "Illegal function call", after the fields before the missing comma were read; a point
// number outside the 16-bit range, or a number beyond the 64-bit range, is "Overflow".
PointView CutPointRecord(std::string_view rawLine, Coordinates coordinates = Coordinates::kRead);

}  // namespace formats
