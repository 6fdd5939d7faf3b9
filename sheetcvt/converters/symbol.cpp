// Symbol records: the symbol broken into its parts, a circle, a square, a plus, a cross, a
// triangle and a point, each chosen by one of the low six bits of the symbol code and all
// centred on the symbol's position.
#include <cstdint>
#include <string>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/dxf.h"
#include "textio/number_text.h"

namespace sheetcvt {

namespace {

// The azimuths of the triangle's lower corners, as the 64-bit reals nearest 4pi/3 and 2pi/3.
constexpr double kLowerLeftAzimuth = 4.188790204786391;
constexpr double kLowerRightAzimuth = 2.0943951023931957;

struct SymbolRecord {
  std::string key;
  std::int16_t colour = 0;
  std::int16_t code = 0;
  float size = 0;
  SurveyPoint centre;
};

SymbolRecord ReadSymbolRecord(TrimmedLines& input) {
  SymbolRecord record;
  record.key = input.ReadTextField();
  record.colour = input.ReadInt16Field();
  record.code = input.ReadInt16Field();
  record.size = input.ReadSingleField();
  record.centre.north = input.ReadDoubleField();
  record.centre.east = input.ReadDoubleField();
  return record;
}

// Every symbol part but the point is drawn CONTINUOUS, whatever its layer's linetype.
void WriteSymbolHeader(RunState& state, const SymbolRecord& record, std::string_view type) {
  WriteContinuousStart(state, type, record.colour);
}

void WriteCircle(RunState& state, const SymbolRecord& record, double radius) {
  WriteSymbolHeader(state, record, "CIRCLE");
  WritePointGroups(state, " 10", " 20", record.centre);
  WriteRealGroup(state, " 40", radius);
}

// A closed POLYLINE through the corners in the order given.
template <std::size_t N>
void WriteClosedOutline(RunState& state, const SymbolRecord& record,
                        const SurveyPoint (&corners)[N]) {
  WriteSymbolHeader(state, record, "POLYLINE");
  WriteGroup(state, " 66", "  1");
  WriteGroup(state, " 70", "  1");
  for (const SurveyPoint& corner : corners) {
    WriteSymbolHeader(state, record, "VERTEX");
    WritePointGroups(state, " 10", " 20", corner);
  }
  WriteSymbolHeader(state, record, "SEQEND");
}

void WriteSquare(RunState& state, const SymbolRecord& record, double half) {
  const double n = record.centre.north;
  const double e = record.centre.east;
  const SurveyPoint corners[] = {
      {n - half, e - half}, {n + half, e - half}, {n + half, e + half}, {n - half, e + half}};
  WriteClosedOutline(state, record, corners);
}

void WriteStroke(RunState& state, const SymbolRecord& record, const SurveyPoint& start,
                 const SurveyPoint& end) {
  WriteSymbolHeader(state, record, "LINE");
  WriteLineEnds(state, start, end);
}

void WritePlus(RunState& state, const SymbolRecord& record, double half) {
  const double n = record.centre.north;
  const double e = record.centre.east;
  WriteStroke(state, record, {n - half, e}, {n + half, e});
  WriteStroke(state, record, {n, e - half}, {n, e + half});
}

void WriteCross(RunState& state, const SymbolRecord& record, double half) {
  const double n = record.centre.north;
  const double e = record.centre.east;
  WriteStroke(state, record, {n - half, e - half}, {n + half, e + half});
  WriteStroke(state, record, {n + half, e - half}, {n - half, e + half});
}

void WriteTriangle(RunState& state, const SymbolRecord& record, double radius) {
  const double n = record.centre.north;
  const double e = record.centre.east;
  const SurveyPoint corners[] = {PolarPoint(n, e, kLowerLeftAzimuth, radius),
                                 PolarPoint(n, e, 0, radius),
                                 PolarPoint(n, e, kLowerRightAzimuth, radius)};
  WriteClosedOutline(state, record, corners);
}

// The point's coordinates are written as printed numbers, not through FormatReal. A 64-bit
// number text marks its exponent with "D", which DXF readers refuse or read as another number;
// the same digits with "E" are read as the value itself.
std::string PointCoordinate(double value) {
  std::string text = textio::PrintedNumberText(value);
  const auto exponent = text.find('D');
  if (exponent != std::string::npos) text[exponent] = 'E';
  return text;
}

void WritePoint(RunState& state, const SymbolRecord& record) {
  WriteEntityStart(state, "POINT");
  EmitColour(state, record.colour);
  WriteGroup(state, " 10", PointCoordinate(record.centre.east));
  WriteGroup(state, " 20", PointCoordinate(record.centre.north));
}

}  // namespace

void ConvertSymbol(RunState& state, TrimmedLines& input) {
  CountDown(state, Kind::kSymbol);
  const SymbolRecord record = ReadSymbolRecord(input);
  state.layer = &LookupLayer(state.layers, record.key);
  if (record.code == 0) return;
  const double width = GroundSize(state.scale, record.size);
  const double half = width / 2;
  // Bit 0 (value 1) to bit 5 (value 32) of the code; a negative code sets the bits of its
  // two's-complement pattern.
  auto isSet = [&record](int bit) { return (record.code >> bit & 1) != 0; };
  if (isSet(0)) WriteCircle(state, record, half);
  if (isSet(1)) WriteSquare(state, record, half);
  if (isSet(2)) WritePlus(state, record, half);
  if (isSet(3)) WriteCross(state, record, half);
  if (isSet(4)) WriteTriangle(state, record, half);
  if (isSet(5)) WritePoint(state, record);
}

}  // namespace sheetcvt
