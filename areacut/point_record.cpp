// The record reader both passes of areacut share.
#include "areacut/point_record.h"

#include <cstddef>
#include <cstdint>

#include "textio/error.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace areacut {
namespace {

// ToInt16 of the field's value. Point numbers are nearly always whole and in range, and then
// the rounding rule has nothing to decide.
std::int16_t PointNumber(double value) {
  if (value >= -32768 && value <= 32767) {
    const auto whole = static_cast<std::int16_t>(value);
    if (whole == value) return whole;
  }
  return textio::ToInt16(value);
}

// A short line fails at its missing comma, but only after the fields before it were read:
// their overflow wins.
[[noreturn]] void FailShortLine(const std::string_view* fields, int cut) {
  if (cut > 0) PointNumber(textio::ParseNumber(fields[0]));
  for (int index = 1; index < cut; ++index) textio::ParseNumber(fields[index]);
  textio::Fail(textio::kIllegalFunctionCall);
}

}  // namespace

PointRecord CutPointRecord(std::string_view rawLine, Coordinates coordinates) {
  const std::string_view line = textio::TrimBlanks(rawLine);  // tabs stay
  std::string_view fields[4];
  std::size_t start = 0;
  for (int index = 0; index < 4; ++index) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) FailShortLine(fields, index);
    fields[index] = line.substr(start, comma - start);
    start = comma + 1;
  }
  const std::int16_t number = PointNumber(textio::ParseNumber(fields[0]));
  double north = 0, east = 0, elevation = 0;
  if (coordinates == Coordinates::kRead) {
    north = textio::ParseNumber(fields[1]);
    east = textio::ParseNumber(fields[2]);
    elevation = textio::ParseNumber(fields[3]);
  } else if (coordinates == Coordinates::kCheckOnly) {
    const std::size_t northStart = fields[0].size() + 1;
    if (!textio::CannotOverflow(line.substr(northStart, start - 1 - northStart))) {
      for (int index = 1; index < 4; ++index) textio::ParseNumber(fields[index]);
    }
  }
  return {line, number, north, east, elevation, fields[1], fields[2], fields[3]};
}

}  // namespace areacut
