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

// The lines that open every part of the curve: "  0", the type, the layer, and the linetype and
// colour groups where they differ from the layer's; joined by CR LF, without the last.
std::string PartHead(const RunState& state, const FitCurveRecord& record, std::string_view type) {
  std::string head = "  0\r\n";
  head += type;
  head += "\r\n  8\r\n";
  head += CurrentLayer(state).name;
  if (const std::string_view linetype = LinetypeValue(state, record.letter); !linetype.empty()) {
    head += "\r\n  6\r\n";
    head += linetype;
  }
  if (const std::string_view colour = ColourValue(state, record.colour); !colour.empty()) {
    head += "\r\n 62\r\n";
    head += colour;
  }
  return head;
}

}  // namespace

void ConvertFitCurve(RunState& state) {
  CountDown(state, Kind::kFitCurve);
  const FitCurveRecord record = ReadFitCurveRecord(state);
  LookupLayer(state, record.key);
  // Open and without a curve-fit flag: no " 70" group. Group by group, so that a letter or a
  // colour that stops the run leaves the groups before it in the file.
  WriteEntityStart(state, "POLYLINE");
  EmitLinetype(state, record.letter);
  EmitColour(state, record.colour);
  WriteGroup(state, " 66", "  1");
  // The head of every VERTEX is the same, and the letter and colour have passed: made once,
  // each point then goes out in one step. The points of the curves are most of a sheet.
  textio::Console& console = state.console;
  const std::string vertexHead = PartHead(state, record, "VERTEX");
  for (const SurveyPoint& point : record.points) {
    RealLineRoom east, north;
    console.WriteLines(kOutputChannel, {vertexHead, " 10", RealValueLine(point.east, east), " 20",
                                        RealValueLine(point.north, north)});
  }
  console.WriteLine(kOutputChannel, PartHead(state, record, "SEQEND"));
}

}  // namespace sheetcvt
