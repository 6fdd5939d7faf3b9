// The record reader both passes of areacut share.
#include "areacut/point_record.h"

#include <cstddef>

#include "textio/error.h"
#include "textio/format.h"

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

}  // namespace

PointRecord CutPointRecord(std::string_view rawLine) {
  PointRecord record;
  const std::size_t first = rawLine.find_first_not_of(' ');
  if (first != std::string_view::npos) {
    record.line = rawLine.substr(first, rawLine.find_last_not_of(' ') - first + 1);
  }
  const std::string_view line = record.line;
  // The fields are the texts between the first four commas. A short line fails at the first
  // field that has no comma after it, and only after the fields before it were read: their
  // overflow wins over the missing comma.
  std::size_t commas[4];
  int found = 0;
  for (std::size_t i = 0; i < line.size() && found < 4; ++i) {
    if (line[i] == ',') commas[found++] = i;
  }
  const auto field = [&](int index) {
    if (index >= found) textio::Fail(textio::kIllegalFunctionCall);
    const std::size_t start = index == 0 ? 0 : commas[index - 1] + 1;
    return textio::ParseNumber(line.substr(start, commas[index] - start));
  };
  record.number = PointNumber(field(0));
  record.north = field(1);
  record.east = field(2);
  record.elevation = field(3);
  return record;
}

}  // namespace areacut
