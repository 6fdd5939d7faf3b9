// The record reader both passes of areacut share.
#include "areacut/point_record.h"

#include "textio/format.h"

namespace areacut {

PointRecord CutPointRecord(std::string_view rawLine) {
  PointRecord record;
  record.line = textio::TrimRight(textio::TrimLeft(rawLine));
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
  return record;
}

}  // namespace areacut
