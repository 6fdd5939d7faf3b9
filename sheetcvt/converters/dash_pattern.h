// The dash pattern of linetypes H and I, which the line and arc converters draw themselves:
// dashes of length d, each followed by a gap of 2g, one period p = d + 2g after another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sheetcvt/geometry.h"

namespace sheetcvt {

class TrimmedLines;

// The first six payload lines of a line or an arc record: whom it belongs to, how it is drawn
// and the sizes of its pattern in paper units.
struct StrokeHead {
  std::string key;
  std::int16_t colour = 0;
  std::string letter;
  float symbolSize = 0;
  float secondSymbolSize = 0;
  float spacing = 0;
};

StrokeHead ReadStrokeHead(TrimmedLines& input);

struct DashPattern {
  double period = 0;   // p: one dash and its gap
  double gapHalf = 0;  // g: half a gap
  double dash = 0;     // d = p - 2g
};

// True for the two linetype letters whose lines and arcs are drawn piece by piece.
bool IsPatternLetter(std::string_view letter);

// The pattern of the given period; the gap comes from the symbol size, or from the second symbol
// size when the first is not above 0.
DashPattern MakeDashPattern(const SheetScale& scale, double period, const StrokeHead& head);

// The number of whole periods in the length, both taken to the nearest whole number first;
// nullopt when the period rounds to 0 or the count is negative or beyond 16 bits, where the
// drawing is one piece from end to end.
std::optional<std::int16_t> WholePeriods(double length, double period);

}  // namespace sheetcvt
