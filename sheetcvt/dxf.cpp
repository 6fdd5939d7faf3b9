// The DXF pass and the way sheetcvt writes values into the DXF file.
#include "sheetcvt/dxf.h"

#include <cmath>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/entity_file.h"
#include "sheetcvt/geometry.h"
#include "sheetcvt/run_state.h"
#include "textio/console.h"
#include "textio/error.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace sheetcvt {

namespace {

// A number text of 16 or more digits before the point, "d.dddD+xx": its digits moved past the
// point, so that large values keep their magnitude instead of turning into a fraction.
std::string PlainLargeValue(std::string_view mantissa, int exponent) {
  std::string plain;
  if (!mantissa.empty() && mantissa.front() == '-') {
    plain = "-";
    mantissa.remove_prefix(1);
  }
  for (char c : mantissa) {
    if (c != '.') plain += c;
  }
  const std::size_t digits = plain.size() - (plain.front() == '-' ? 1 : 0);
  plain.append(static_cast<std::size_t>(exponent) + 1 - digits, '0');
  return plain;
}

// A small value's number text "d.dddD-xx" rewritten as "0.000ddd", cut to 14 characters.
std::string PlainSmallValue(std::string_view mantissa, std::string_view exponentText) {
  const double q = textio::ParseNumber(mantissa) / 10;
  const std::string qText = textio::NumberText(q);
  const std::string digits = qText.substr(qText.find('.') + 1);
  const std::int16_t zeros = textio::ToInt16(std::fabs(textio::ParseNumber(exponentText)));
  std::string text = q > 0 ? "0." : "-0.";
  if (zeros > 1) text.append(static_cast<std::size_t>(zeros - 1), '0');
  text += digits;
  if (text.size() > 14) text.resize(14);
  if (std::fabs(textio::ParseNumber(text)) < 2.777e-06) return "0.0";
  return text;
}

// Where a value line is built: the number text, with one byte before it for the zero that a
// point leading the digits gets, and a string for the rare line that is rebuilt.
struct RealLineRoom {
  char bytes[textio::kNumberTextRoom + 1];
  std::string rebuilt;
};

// The value line is made in room, from the number text where that text was written: the blank
// sign goes and a point that leads the digits gets its zero; only a text with an exponent is
// rebuilt. Nearly every line of the DXF file is a real: made as strings, trimmed and patched,
// the value lines cost 17% of a whole run (bench/sheetcvt/compare_builds.py on the
// 180,000-record sheet: median 393 ms against 337 ms). A value that is not finite stops the run
// with "Overflow", as the system's arithmetic did before a value left the 64-bit range.
std::string_view RealValueLine(double value, RealLineRoom& room) {
  if (!std::isfinite(value)) textio::Fail(textio::kOverflow);
  char* const text = room.bytes + 1;
  const std::size_t size = textio::WriteNumberText(value, text);
  // The number text is a sign character and digits, never with a trailing blank.
  std::string_view plain(text, size);
  if (text[0] == ' ') {
    if (text[1] == '.') {
      text[0] = '0';
    } else {
      plain.remove_prefix(1);
    }
  } else if (text[1] == '.') {
    room.bytes[0] = '-';
    text[0] = '0';
    plain = std::string_view(room.bytes, size + 1);
  }
  const std::size_t d = plain.find('D');
  if (d == std::string_view::npos) return plain;
  const std::string_view mantissa = plain.substr(0, d);
  const std::string_view exponent = plain.substr(d + 1);
  room.rebuilt = exponent.front() == '+'
                     ? PlainLargeValue(mantissa, static_cast<int>(textio::ParseNumber(exponent)))
                     : PlainSmallValue(mantissa, exponent);
  return room.rebuilt;
}

}  // namespace

std::string FormatReal(double value) {
  RealLineRoom room;
  return std::string(RealValueLine(value, room));
}

std::string BitString(std::int16_t value, std::string_view count) {
  static constexpr std::string_view kNibbles =
      "0000000100100011010001010110011110001001101010111100110111101111";
  const std::int16_t width = textio::ToInt16(textio::ParseNumber(count));
  const int digits = (width / 8 + 1) * 8 / 4;
  const std::string hex = textio::RightText(
      "0000" + textio::HexText(static_cast<std::int32_t>(static_cast<std::uint16_t>(value))),
      digits);
  std::string bits;
  for (char c : hex) {
    const int digit = c <= '9' ? c - '0' : c - 'A' + 10;
    bits += kNibbles.substr(static_cast<std::size_t>(4 * digit), 4);
  }
  return bits;
}

double AzimuthToDxfAngle(double azimuth) { return (kPi - (azimuth + kHalfPi)) * 57.29577951308232; }

double WrapAngle(double angle) { return angle > kPi ? angle - kTwoPi : angle; }

double DxfAngle(double azimuth) { return AzimuthToDxfAngle(WrapAngle(azimuth)); }

void WriteGroup(RunState& state, std::string_view code, std::string_view value) {
  state.console.WriteLines(kOutputChannel, {code, value});
}

void WriteRealGroup(RunState& state, std::string_view code, double value) {
  RealLineRoom room;
  WriteGroup(state, code, RealValueLine(value, room));
}

void WritePointGroups(RunState& state, std::string_view eastCode, std::string_view northCode,
                      const SurveyPoint& point) {
  WriteRealGroup(state, eastCode, point.east);
  WriteRealGroup(state, northCode, point.north);
}

void WriteLineEnds(RunState& state, const SurveyPoint& start, const SurveyPoint& end) {
  WritePointGroups(state, " 10", " 20", start);
  WritePointGroups(state, " 11", " 21", end);
}

void WriteEntityStart(RunState& state, std::string_view type) {
  WriteGroup(state, "  0", type);
  WriteGroup(state, "  8", CurrentLayer(state).name);
}

void DxfPass(RunState& state) {
  using Converter = void (*)(RunState&);
  static constexpr Converter kConverters[kKindCount] = {
      ConvertSymbol, ConvertLine, ConvertArc, ConvertText, ConvertTextArc, ConvertFitCurve};
  textio::Console& console = state.console;
  console.MoveCursor(8, 1);
  console.WriteItem(textio::kScreen, std::string(67, ' '));
  console.MoveCursor(8, 1);
  console.WriteItem(textio::kScreen,
                    "      Building AutoCAD DXF File  -  Entities Remaining to be Converted");
  console.OpenChannel("entity.sub", textio::FileMode::kInput, kInputChannel);
  console.OpenChannel(state.outputName, textio::FileMode::kOutput, kOutputChannel);
  WriteGroup(state, "  0", "SECTION");
  WriteGroup(state, "  2", "ENTITIES");
  while (!console.AtEnd(kInputChannel)) {
    ReadTrimmedLine(console, kInputChannel, state.line);
    // Any number of "EOR" lines may stand between records; entity.sub closes a fit curve with
    // two, of which its converter takes the first.
    while (state.line == "EOR" && !console.AtEnd(kInputChannel)) {
      ReadTrimmedLine(console, kInputChannel, state.line);
    }
    if (state.line == "EOF") break;
    const int kind = KindOfMarker(state.line);
    if (kind >= 0) kConverters[kind](state);
  }
  WriteGroup(state, "  0", "ENDSEC");
  WriteGroup(state, "  0", "EOF");
  console.CloseAll();
}

}  // namespace sheetcvt
