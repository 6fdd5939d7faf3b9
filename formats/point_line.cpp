// The one cut of a point line and the two readings built on it.
#include "formats/point_line.h"

#include <array>

#include "textio/error.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace formats {
namespace {

constexpr std::size_t kStationColumns = 31;  // a "+" beyond these is part of the text

// The line without its blanks at both ends (tabs stay), and the texts before each of its first
// four commas. fieldsCut is 4 when the line has them; else the number of commas found, and
// only that many fields are set. Views into the text the line was cut from.
struct PointLineCut {
  std::string_view line;
  std::array<std::string_view, 4> fields;
  int fieldsCut = 0;
  // All after the fourth comma, untrimmed; only when fieldsCut is 4.
  std::string_view Description() const {
    return line.substr(static_cast<std::size_t>(fields[3].data() - line.data()) + fields[3].size() +
                       1);
  }
};

PointLineCut CutPointLine(std::string_view rawLine) {
  PointLineCut cut;
  cut.line = textio::TrimBlanks(rawLine);
  std::size_t start = 0;
  for (std::string_view& field : cut.fields) {
    const std::size_t comma = cut.line.find(',', start);
    if (comma == std::string_view::npos) break;
    field = cut.line.substr(start, comma - start);
    start = comma + 1;
    ++cut.fieldsCut;
  }
  return cut;
}

// The point number of a field's value: the nearest 16-bit integer, halves to even; outside the
// 16-bit range "Overflow".
std::int16_t PointNumber(double value) {
  // Point numbers are nearly always whole and in range, and then the rounding rule has nothing
  // to decide.
  if (value >= -32768 && value <= 32767) {
    const auto whole = static_cast<std::int16_t>(value);
    if (whole == value) return whole;
  }
  return textio::ToInt16(value);
}

// The key of a description text (trimmed): "NODEF" when empty, "STATION" when its first 31
// characters hold a "+", else the whole text in capitals.
std::string DescriptionKey(std::string_view description) {
  if (description.empty()) return std::string(kNoDescriptionKey);
  if (description.substr(0, kStationColumns).find('+') != std::string_view::npos) {
    return std::string(kStationKey);
  }
  return textio::UpperCase(description);
}

// A short line fails at its missing comma, but only after the fields before it were read:
// their overflow wins.
[[noreturn]] void FailShortLine(const PointLineCut& cut) {
  if (cut.fieldsCut > 0) PointNumber(textio::ParseNumber(cut.fields[0]));
  for (int index = 1; index < cut.fieldsCut; ++index) textio::ParseNumber(cut.fields[index]);
  textio::Fail(textio::kIllegalFunctionCall);
}

}  // namespace

std::optional<PointRecord> ParsePointLine(std::string_view rawLine) {
  const PointLineCut cut = CutPointLine(rawLine);
  if (cut.line.empty()) return std::nullopt;
  // Unlike CutPointRecord, a short line fails before any of its fields is read.
  if (cut.fieldsCut < 4) textio::Fail(textio::kIllegalFunctionCall);

  PointRecord record;
  record.number = PointNumber(textio::ParseNumber(cut.fields[0]));
  record.y = textio::ParseNumber(cut.fields[1]);
  record.x = textio::ParseNumber(cut.fields[2]);
  record.elevation = textio::ParseNumber(cut.fields[3]);
  // Title lines have words for coordinates, so they arrive here as the point 0,0.
  if (record.x == 0 && record.y == 0) return std::nullopt;
  record.description = std::string(textio::TrimBlanks(cut.Description()));
  record.key = DescriptionKey(record.description);
  return record;
}

PointView CutPointRecord(std::string_view rawLine, Coordinates coordinates) {
  const PointLineCut cut = CutPointLine(rawLine);
  if (cut.fieldsCut < 4) FailShortLine(cut);
  const std::int16_t number = PointNumber(textio::ParseNumber(cut.fields[0]));
  double north = 0, east = 0, elevation = 0;
  if (coordinates == Coordinates::kRead) {
    north = textio::ParseNumber(cut.fields[1]);
    east = textio::ParseNumber(cut.fields[2]);
    elevation = textio::ParseNumber(cut.fields[3]);
  } else if (coordinates == Coordinates::kCheckOnly) {
    // The three value texts with the commas between them: most lines can be cleared at once.
    const char* first = cut.fields[1].data();
    const char* end = cut.fields[3].data() + cut.fields[3].size();
    if (!textio::CannotOverflow(std::string_view(first, static_cast<std::size_t>(end - first)))) {
      for (int index = 1; index < 4; ++index) textio::ParseNumber(cut.fields[index]);
    }
  }
  return {cut.line, number, north, east, elevation, cut.fields[1], cut.fields[2], cut.fields[3]};
}

}  // namespace formats
