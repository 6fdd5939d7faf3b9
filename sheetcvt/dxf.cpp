// The way sheetcvt writes groups and values into the DXF file.
#include "sheetcvt/dxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "sheetcvt/geometry.h"
#include "sheetcvt/run_state.h"
#include "textio/console.h"
#include "textio/error.h"
#include "textio/number_text.h"

namespace sheetcvt {

namespace {

// A value of 10^16 or more, whose number text takes a positive exponent: its digits and the
// zeros up to the point, so that it keeps its magnitude instead of turning into a fraction.
std::string PlainLargeValue(const textio::NumberDigits& digits) {
  std::string plain = digits.negative ? "-" : "";
  plain += digits.Digits();
  plain.append(static_cast<std::size_t>(digits.exponent), '0');
  return plain;
}

double MantissaValue(const textio::NumberDigits& digits);
bool BelowSmallestWritten(std::string_view zerosAndDigits);

// A small value whose number text "d.dddD-xx" takes an exponent: "0." and xx - 1 zeros, then
// the digits of the mantissa's value divided by 10, cut to 14 characters; "0.0" below
// 2.777E-06. The division can move the 16th digit, and through a run of nines the kept ones:
// so the digits come from the quotient, not from the value.
std::string PlainSmallValue(const textio::NumberDigits& digits) {
  const textio::NumberDigits quotient = textio::NumberDigitsOf(MantissaValue(digits) / 10);
  constexpr std::size_t kKept = 14;
  std::string text = digits.negative ? "-0." : "0.";
  // The mantissa's first digit stands this many places after the point, less one.
  const auto zeros = static_cast<std::size_t>(-(digits.exponent + digits.count));
  text.append(std::min(zeros, kKept), '0');
  text += quotient.Digits();
  if (text.size() > kKept) text.resize(kKept);
  if (BelowSmallestWritten(std::string_view(text).substr(text.find('.') + 1))) return "0.0";
  return text;
}

// The value of the mantissa d.ddd that the digits make, as a number text of it reads.
double MantissaValue(const textio::NumberDigits& digits) {
  char text[24];
  char* end = std::copy_n(digits.characters.begin(), digits.count, text);
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, 1 - digits.count).ptr;
  double magnitude = 0;
  std::from_chars(text, end, magnitude);
  return digits.negative ? -magnitude : magnitude;
}

// True when the fraction 0.<zerosAndDigits> is below 2.777E-06: six zeros or more, or five and
// then less than 2777.
bool BelowSmallestWritten(std::string_view zerosAndDigits) {
  constexpr std::string_view kSmallest = "000002777";
  std::string padded(zerosAndDigits.substr(0, kSmallest.size()));
  padded.resize(kSmallest.size(), '0');
  return padded < kSmallest;
}

// Where a value line is built: the number text, with one byte before it for the zero that a
// point leading the digits gets, and a string for the rare line that is rebuilt, made only
// then: a string made and freed with each of a point's two values cost 2M of a 20,000-record
// run's 498M instructions.
struct RealLineRoom {
  char bytes[textio::kNumberTextRoom + 1];
  std::optional<std::string> rebuilt;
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
  // An exponent of two or three digits and its sign ends the text, so "D" stands fourth or fifth
  // from its end: a search of the whole text cost 2% of a 20,000-record run (10M instructions).
  const std::size_t n = plain.size();
  if (!(n >= 4 && plain[n - 4] == 'D') && !(n >= 5 && plain[n - 5] == 'D')) return plain;
  // The exponent form is rare: the value is laid out again from its digits.
  const textio::NumberDigits digits = textio::NumberDigitsOf(value);
  room.rebuilt = digits.exponent > 0 ? PlainLargeValue(digits) : PlainSmallValue(digits);
  return *room.rebuilt;
}

}  // namespace

std::string FormatReal(double value) {
  RealLineRoom room;
  return std::string(RealValueLine(value, room));
}

double AzimuthToDxfAngle(double azimuth) { return (kPi - (azimuth + kHalfPi)) * 57.29577951308232; }

double WrapAngle(double angle) { return angle > kPi ? angle - kTwoPi : angle; }

double DxfAngle(double azimuth) { return AzimuthToDxfAngle(WrapAngle(azimuth)); }

void WriteRealGroup(RunState& state, std::string_view code, double value) {
  RealLineRoom room;
  WriteGroup(state, code, RealValueLine(value, room));
}

void WritePointGroups(RunState& state, std::string_view eastCode, std::string_view northCode,
                      const SurveyPoint& point) {
  RealLineRoom eastRoom, northRoom;
  const std::string_view east = RealValueLine(point.east, eastRoom);
  // A northing that stops the run leaves the easting's group before it.
  if (!std::isfinite(point.north)) WriteGroup(state, eastCode, east);
  const std::string_view north = RealValueLine(point.north, northRoom);
  state.console.WriteLines(kOutputChannel, {eastCode, east, northCode, north});
}

void WriteLineEnds(RunState& state, const SurveyPoint& start, const SurveyPoint& end) {
  WritePointGroups(state, " 10", " 20", start);
  WritePointGroups(state, " 11", " 21", end);
}

void WriteEntityStart(RunState& state, std::string_view type) {
  state.console.WriteLines(kOutputChannel, {"  0", type, "  8", state.layer->name});
}

}  // namespace sheetcvt
