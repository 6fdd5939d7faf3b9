// Sizes and counts of the dash pattern, shared by lines and arcs.
#include "sheetcvt/converters/dash_pattern.h"

#include <cmath>
#include <cstdint>

#include "sheetcvt/trimmed_lines.h"

namespace sheetcvt {

bool IsPatternLetter(std::string_view letter) { return letter == "H" || letter == "I"; }

StrokeHead ReadStrokeHead(TrimmedLines& input) {
  StrokeHead head;
  head.key = input.ReadTextField();
  head.colour = input.ReadInt16Field();
  head.letter = input.ReadTextField();
  head.symbolSize = input.ReadSingleField();
  head.secondSymbolSize = input.ReadSingleField();
  head.spacing = input.ReadSingleField();
  return head;
}

DashPattern MakeDashPattern(const SheetScale& scale, double period, const StrokeHead& head) {
  DashPattern pattern;
  pattern.period = period;
  pattern.gapHalf =
      GroundSize(scale, head.symbolSize > 0 ? head.symbolSize : head.secondSymbolSize);
  pattern.dash = period - 2 * pattern.gapHalf;
  return pattern;
}

std::optional<std::int16_t> WholePeriods(double length, double period) {
  // Beyond this the whole numbers no longer fit 64 bits, and the count could not fit 16.
  constexpr double kLargest = 9.0e18;
  if (!(std::fabs(length) < kLargest && std::fabs(period) < kLargest)) return std::nullopt;
  // Nearest whole numbers, halves to even (the default rounding mode), then a truncating
  // division: the count can come out one too large, and the last piece then runs back.
  const auto wholeLength = static_cast<std::int64_t>(std::nearbyint(length));
  const auto wholePeriod = static_cast<std::int64_t>(std::nearbyint(period));
  if (wholePeriod == 0) return std::nullopt;
  const std::int64_t count = wholeLength / wholePeriod;
  if (count < 0 || count > INT16_MAX) return std::nullopt;
  return static_cast<std::int16_t>(count);
}

}  // namespace sheetcvt
