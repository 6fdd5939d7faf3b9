// Line records: one LINE, or for linetypes H and I a row of CONTINUOUS dashes with gaps that
// starts at the western end.
#include <utility>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/converters/dash_pattern.h"
#include "sheetcvt/dxf.h"

namespace sheetcvt {

namespace {

// The ends stand in file order until WriteDashedLine swaps them for a line that runs west.
struct LineRecord {
  StrokeHead head;
  SurveyPoint first;
  SurveyPoint second;
};

// Reading is sequential, so the order of these statements is the record's layout: the six head
// lines, then northing before easting for each end.
LineRecord ReadLineRecord(TrimmedLines& input) {
  LineRecord record;
  record.head = ReadStrokeHead(input);
  record.first.north = input.ReadDoubleField();
  record.first.east = input.ReadDoubleField();
  record.second.north = input.ReadDoubleField();
  record.second.east = input.ReadDoubleField();
  return record;
}

// A piece of a patterned line carries CONTINUOUS whatever its layer's linetype.
void WritePiece(RunState& state, const LineRecord& record, const SurveyPoint& start,
                const SurveyPoint& end) {
  WriteContinuousStart(state, "LINE", record.head.colour);
  WriteLineEnds(state, start, end);
}

SurveyPoint Along(const SurveyPoint& from, double azimuth, double distance) {
  return PolarPoint(from.north, from.east, azimuth, distance);
}

void WriteDashedLine(RunState& state, LineRecord& record) {
  // Captures the record by reference, so a second call measures the swapped ends.
  auto bearing = [&] {
    return BearingDistance(record.first.north, record.first.east, record.second.north,
                           record.second.east);
  };
  Bearing line = bearing();
  // Azimuths run clockwise from north, so one above pi points west. From east 120 to east 0 it is
  // 3pi/2, and pi/2 after the swap. Due north and due south lines keep their order.
  if (line.azimuth > kPi) {
    std::swap(record.first, record.second);
    line = bearing();
  }
  const double period = static_cast<double>(record.head.spacing) * state.scale.drawingScale;
  const DashPattern pattern = MakeDashPattern(state.scale, period, record.head);
  const std::optional<std::int16_t> count = WholePeriods(line.distance, period);
  if (!count) {
    WritePiece(state, record, record.first, record.second);
    return;
  }
  SurveyPoint current = record.first;
  for (int i = 0; i < *count; ++i) {
    // With period 50 and dash 40 the pieces run 0 to 40 and 50 to 90; the step of a whole period
    // leaves the gap.
    WritePiece(state, record, current, Along(current, line.azimuth, pattern.dash));
    current = Along(current, line.azimuth, period);
  }
  // For length 120 and period 50 this is 20. The last piece is not cut to the dash length: length
  // 95 leaves 45, drawn unbroken even where a dash is 40.
  const double rest = line.distance - *count * period;
  WritePiece(state, record, current, Along(current, line.azimuth, rest));
}

}  // namespace

void ConvertLine(RunState& state, TrimmedLines& input) {
  CountDown(state, Kind::kLine);
  LineRecord record = ReadLineRecord(input);
  // Set before anything is written, because the entity start names the current layer.
  state.layer = &LookupLayer(state.layers, record.head.key);
  if (IsPatternLetter(record.head.letter)) {
    WriteDashedLine(state, record);
    return;
  }
  WriteEntityStart(state, "LINE");
  EmitLinetype(state, record.head.letter);
  EmitColour(state, record.head.colour);
  WriteLineEnds(state, record.first, record.second);
}

}  // namespace sheetcvt
