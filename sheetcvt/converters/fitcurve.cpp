// Fit-curve records: one open POLYLINE with a VERTEX for every point of the record, in the
// order read, and its SEQEND; every part repeats the layer, linetype and colour groups.
#include <string>
#include <vector>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/dxf.h"
#include "sheetcvt/tables.h"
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
void ReadPoints(TrimmedLines& input, std::vector<SurveyPoint>& points) {
  for (;;) {
    if (input.AtEnd()) return;
    const std::string_view northing = input.ReadField();
    if (northing == "EOR") return;
    SurveyPoint point;
    point.north = textio::ParseNumber(northing);
    if (input.AtEnd()) return;
    point.east = input.ReadDoubleField();
    points.push_back(point);
  }
}

FitCurveRecord ReadFitCurveRecord(TrimmedLines& input) {
  FitCurveRecord record;
  record.key = input.ReadTextField();
  record.colour = input.ReadInt16Field();
  record.letter = input.ReadTextField();
  for (int i = 0; i < 5; ++i) input.ReadField();  // five numbers that no output depends on
  ReadPoints(input, record.points);
  return record;
}

// The linetype and colour values of every part after the POLYLINE, whose groups have shown them
// good.
struct PartStyle {
  std::string_view linetype, colour;  // empty where the layer's own holds
};

// How every part of the curve opens: "  0", the type, the layer, and the linetype and colour
// groups where they differ from the layer's.
void WritePartStart(RunState& state, const PartStyle& style, std::string_view type) {
  WriteEntityStart(state, type);
  if (!style.linetype.empty()) WriteGroup(state, "  6", style.linetype);
  if (!style.colour.empty()) WriteGroup(state, " 62", style.colour);
}

}  // namespace

void ConvertFitCurve(RunState& state, TrimmedLines& input) {
  CountDown(state, Kind::kFitCurve);
  const FitCurveRecord record = ReadFitCurveRecord(input);
  state.layer = &LookupLayer(state.layers, record.key);
  // Open and without a curve-fit flag: no " 70" group.
  WriteEntityStart(state, "POLYLINE");
  EmitLinetype(state, record.letter);
  EmitColour(state, record.colour);
  // Made once for the curve's parts: looked up for each VERTEX, they cost 3% of a 20,000-record
  // run's instructions (17M of 559M by callgrind).
  const PartStyle style{LinetypeValue(state, record.letter), ColourValue(state, record.colour)};
  WriteGroup(state, " 66", "  1");
  for (const SurveyPoint& point : record.points) {
    WritePartStart(state, style, "VERTEX");
    WritePointGroups(state, " 10", " 20", point);
  }
  WritePartStart(state, style, "SEQEND");
}

}  // namespace sheetcvt
