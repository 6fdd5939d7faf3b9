// The record reader both passes of areacut share.
#include "areacut/point_record.h"

#include "textio/format.h"

namespace areacut {

void CutPointRecord(std::string_view rawLine, PointRecord& record) {
  // TrimLeft and TrimRight, but into the record's own buffer: both passes cut every line of
  // the file, and a fresh text per line would cost more than the cutting itself.
  const std::size_t first = rawLine.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    record.line.clear();
  } else {
    record.line.assign(rawLine.substr(first, rawLine.find_last_not_of(' ') - first + 1));
  }
  const std::string& line = record.line;
  // A missing comma gives 0, so the next search starts over at position 1 and some count below
  // turns negative: that is how a short line fails, and it must fail the same way here.
  const int c1 = textio::FindText(1, line, ",");
  const int c2 = textio::FindText(c1 + 1, line, ",");
  const int c3 = textio::FindText(c2 + 1, line, ",");
  const int c4 = textio::FindText(c3 + 1, line, ",");
  record.number = textio::ToInt16(textio::ParseNumber(textio::MidText(line, 1, c1 - 1)));
  record.north = textio::ParseNumber(textio::MidText(line, c1 + 1, c2 - c1 - 1));
  record.east = textio::ParseNumber(textio::MidText(line, c2 + 1, c3 - c2 - 1));
  record.elevation = textio::ParseNumber(textio::MidText(line, c3 + 1, c4 - c3 - 1));
}

PointRecord CutPointRecord(std::string_view rawLine) {
  PointRecord record;
  CutPointRecord(rawLine, record);
  return record;
}

}  // namespace areacut
