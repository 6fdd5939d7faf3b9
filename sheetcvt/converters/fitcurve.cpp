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

// The lines that open every part after the POLYLINE, whose groups have shown the linetype and
// colour good: "  0", the type, the layer, and the linetype and colour groups where they differ
// from the layer's (empty where the layer's own holds); joined by CR LF, without the last. Made
// once a curve and written in one step: group by group, the VERTEX heads cost 15M of a
// 20,000-record run's 521M instructions, the points of the curves being most of a sheet.
std::string PartHead(const RunState& state, std::string_view linetype, std::string_view colour,
                     std::string_view type) {
  std::string head = "  0\r\n";
  head += type;
  head += "\r\n  8\r\n";
  head += state.layer->name;
  if (!linetype.empty()) (head += "\r\n  6\r\n") += linetype;
  if (!colour.empty()) (head += "\r\n 62\r\n") += colour;
  return head;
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
  const std::string_view linetype = LinetypeValue(state, record.letter);
  const std::string_view colour = ColourValue(state, record.colour);
  const std::string vertexHead = PartHead(state, linetype, colour, "VERTEX");
  WriteGroup(state, " 66", "  1");
  for (const SurveyPoint& point : record.points) {
    state.console.WriteLine(kOutputChannel, vertexHead);
    WritePointGroups(state, " 10", " 20", point);
  }
  state.console.WriteLine(kOutputChannel, PartHead(state, linetype, colour, "SEQEND"));
}

}  // namespace sheetcvt
