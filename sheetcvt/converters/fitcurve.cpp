// Fit-curve records: one open POLYLINE with a VERTEX for every point of the record, in the
// order read, and its SEQEND; every part repeats the layer, linetype and colour groups.
#include <string>
#include <vector>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/dxf.h"
#include "sheetcvt/tables.h"
#include "textio/console.h"
#include "textio/parse_number.h"

namespace sheetcvt {

namespace {

struct FitCurveRecord {
  std::string key;
  std::int16_t colour = 0;
  std::string letter;
  std::vector<SurveyPoint> points;
};

// The points, a northing line and an easting line each, up to the "EOR" that stands where a
// northing is expected; that "EOR" is consumed. The store holds every point of the record, so
// a long curve loses none. A list that meets the end of entity.sub ends there; a northing
// without its easting gives no point.
void ReadPoints(RunState& state, std::vector<SurveyPoint>& points) {
  textio::Console& console = state.console;
  for (;;) {
    if (console.AtEnd(kInputChannel)) return;
    const std::string_view northing = ReadField(state);
    if (northing == "EOR") return;
    SurveyPoint point;
    point.north = textio::ParseNumber(northing);
    if (console.AtEnd(kInputChannel)) return;
    point.east = ReadDoubleField(state);
    points.push_back(point);
  }
}

FitCurveRecord ReadFitCurveRecord(RunState& state) {
  FitCurveRecord record;
  record.key = ReadTextField(state);
  record.colour = ReadInt16Field(state);
  record.letter = ReadTextField(state);
  for (int i = 0; i < 5; ++i) ReadField(state);  // five numbers that no output depends on
  ReadPoints(state, record.points);
  return record;
}

// How every part of the curve opens: "  0", the type, the layer, and the linetype and colour
// groups where they differ from the layer's.
void WritePartStart(RunState& state, const FitCurveRecord& record, std::string_view type) {
  WriteEntityStart(state, type);
  EmitLinetype(state, record.letter);
  EmitColour(state, record.colour);
}

}  // namespace

void ConvertFitCurve(RunState& state) {
  CountDown(state, Kind::kFitCurve);
  const FitCurveRecord record = ReadFitCurveRecord(state);
  LookupLayer(state, record.key);
  // Open and without a curve-fit flag: no " 70" group.
  WritePartStart(state, record, "POLYLINE");
  WriteGroup(state, " 66", "  1");
  for (const SurveyPoint& point : record.points) {
    WritePartStart(state, record, "VERTEX");
    WritePointGroups(state, " 10", " 20", point);
  }
  WritePartStart(state, record, "SEQEND");
}

}  // namespace sheetcvt
