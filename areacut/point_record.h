// One point of a Tarnel ASCII point file: a line cut at its first four commas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace areacut {

struct PointRecord {
  // The source line without its blanks at both ends, copied as it is; a view into the text the
  // record was cut from, so it and the field texts below live only as long as that text.
  std::string_view line;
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

// Trims the line and reads point number, north, east and elevation from the texts before the
// first, second, third and fourth comma. A line with fewer than four commas is "Illegal
// function call", after the fields before the missing comma were read; a point number outside
// the 16-bit range, or a number beyond the 64-bit range, is "Overflow".
PointRecord CutPointRecord(std::string_view rawLine, Coordinates coordinates = Coordinates::kRead);

}  // namespace areacut
