// Reading Tarnel point files and the description table DC_LAYER, a line at a time.
#include "markcvt/point_file.h"

namespace markcvt {

std::optional<PointRecord> ReadPointRecord(textio::Console& console, int channel) {
  while (!console.AtEnd(channel)) {
    if (auto record = formats::ParsePointLine(console.ReadLineView(channel))) return record;
  }
  return std::nullopt;
}

DescriptionTable LoadDescriptionTable(textio::Console& console, int channel) {
  DescriptionTable table;
  while (!console.AtEnd(channel)) table.AddLine(console.ReadLineView(channel));
  return table;
}

}  // namespace markcvt
