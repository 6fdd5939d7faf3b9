// Arc records: a CIRCLE when both azimuths are equal, otherwise an ARC; for linetypes H and I a
// row of ARC pieces with gaps along the arc.
#include <cmath>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/converters/dash_pattern.h"
#include "sheetcvt/dxf.h"

namespace sheetcvt {

namespace {

struct ArcRecord {
  StrokeHead head;
  SurveyPoint centre;
  double radius = 0;
  double firstAzimuth = 0;   // the arc runs clockwise from here
  double secondAzimuth = 0;  // to here
};

ArcRecord ReadArcRecord(TrimmedLines& input) {
  ArcRecord record;
  record.head = ReadStrokeHead(input);
  record.centre.north = input.ReadDoubleField();
  record.centre.east = input.ReadDoubleField();
  record.radius = input.ReadDoubleField();
  record.firstAzimuth = input.ReadDoubleField();
  record.secondAzimuth = input.ReadDoubleField();
  return record;
}

void WriteCircleStart(RunState& state, const ArcRecord& record, std::string_view type) {
  WriteEntityStart(state, type);
  EmitLinetype(state, record.head.letter);
  EmitColour(state, record.head.colour);
  WritePointGroups(state, " 10", " 20", record.centre);
  WriteRealGroup(state, " 40", record.radius);
}

// An ARC running clockwise from azimuth begin to azimuth end: DXF arcs run the other way, so
// the end gives the start angle.
void WriteArc(RunState& state, const ArcRecord& record, double begin, double end) {
  WriteCircleStart(state, record, "ARC");
  WriteRealGroup(state, " 50", DxfAngle(end));
  WriteRealGroup(state, " 51", DxfAngle(begin));
}

void WriteDashedArc(RunState& state, const ArcRecord& record) {
  const double first = WrapAngle(record.firstAzimuth);
  double sweep = WrapAngle(record.secondAzimuth) - first;
  // An arc across south folds to a smaller second azimuth; a full turn more is the same arc.
  if (sweep < 0) sweep += kTwoPi;
  const double length = record.radius * sweep;
  // For arcs the period is held as a 32-bit real.
  const double period = static_cast<float>(record.head.spacing * state.scale.drawingScale);
  const DashPattern pattern = MakeDashPattern(state.scale, period, record.head);
  const std::optional<std::int16_t> count = WholePeriods(length, period);
  if (!count || record.radius == 0) {
    WriteArc(state, record, first, first + sweep);
    return;
  }
  double current = first;
  for (int i = 0; i < *count; ++i) {
    WriteArc(state, record, current, current + pattern.dash / record.radius);
    current += period / record.radius;
  }
  const double rest = length - *count * period;
  WriteArc(state, record, current, current + rest / record.radius);
}

}  // namespace

void ConvertArc(RunState& state, TrimmedLines& input) {
  CountDown(state, Kind::kArc);
  const ArcRecord record = ReadArcRecord(input);
  state.layer = &LookupLayer(state.layers, record.head.key);
  if (IsPatternLetter(record.head.letter)) {
    WriteDashedArc(state, record);
  } else if (record.firstAzimuth == record.secondAzimuth) {
    WriteCircleStart(state, record, "CIRCLE");
  } else {
    WriteArc(state, record, record.firstAzimuth, record.secondAzimuth);
  }
}

}  // namespace sheetcvt
