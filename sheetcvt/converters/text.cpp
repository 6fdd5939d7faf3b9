// Text records: one upright TEXT whose insertion point is the start of its baseline, with a
// text style named after the nearest Leroy lettering size; the lettering rules that text on an
// arc shares are here too.
#include <cmath>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/converters/lettering.h"
#include "sheetcvt/dxf.h"
#include "sheetcvt/tables.h"
#include "sheetcvt/trimmed_lines.h"
#include "textio/console.h"
#include "textio/error.h"
#include "textio/number_text.h"
#include "textio/text_operations.h"

namespace sheetcvt {

namespace {

// The offsets from the reference corner, in text heights, are the 32-bit reals of 0.11 and 1.22.
constexpr double kAlongFactor = 0.11f;
constexpr double kAcrossFactor = 1.22f;

}  // namespace

Lettering ReadLettering(TrimmedLines& input) {
  Lettering lettering;
  lettering.key = input.ReadTextField();
  lettering.colour = input.ReadInt16Field();
  lettering.text = input.ReadTextField();
  input.ReadField();  // a whole number that no output depends on
  lettering.size = input.ReadSingleField();
  input.ReadField();  // a number that no output depends on
  return lettering;
}

std::string StyleNumber(const RunState& state, float size, double height) {
  // In feet the style number is the size in thousandths, a 32-bit product; in meters it is the
  // whole part of the height at the drawing scale.
  if (state.scale.feet) {
    const float thousandths = size * 1000.0f;
    if (!std::isfinite(thousandths)) textio::Fail(textio::kOverflow);
    return textio::NumberText(thousandths);
  }
  return textio::NumberText(std::floor(static_cast<double>(state.scale.drawingScale) * height));
}

std::string TextStyleName(std::string_view styleNumber) {
  std::string style = "L";
  style += SnapDownUnlessLeroySize(TrimBlanks(styleNumber));
  return style;
}

SurveyPoint InsertionPoint(const SurveyPoint& corner, double azimuth, double height,
                           double direction) {
  const SurveyPoint along =
      PolarPoint(corner.north, corner.east, azimuth, kAlongFactor * height * direction);
  return PolarPoint(along.north, along.east, azimuth + direction * kHalfPi,
                    kAcrossFactor * height * direction);
}

std::string DxfTextValue(std::string_view text) {
  std::string value;
  value.reserve(text.size());
  for (char c : text) {
    if (c == kDegreeSign.front()) {
      value += kDxfDegreeSign;
    } else {
      value += c;
    }
  }
  return value;
}

void WriteTextStart(RunState& state, std::int16_t colour) {
  WriteEntityStart(state, "TEXT");
  EmitColour(state, colour);
}

void WriteTextBody(RunState& state, const SurveyPoint& insertion, double height,
                   std::string_view value, double azimuth, std::string_view style) {
  WritePointGroups(state, " 10", " 20", insertion);
  WriteRealGroup(state, " 40", height);
  WriteGroup(state, "  1", value);
  WriteRealGroup(state, " 50", DxfAngle(azimuth));
  WriteGroup(state, "  7", style);
}

// The TEXT opens before its style is made: a colour that stops the run comes before a style
// number beyond 16 bits, and either leaves the groups before it in the file.
void ConvertText(RunState& state, TrimmedLines& input) {
  CountDown(state, Kind::kText);
  const Lettering lettering = ReadLettering(input);
  SurveyPoint corner;
  corner.north = input.ReadDoubleField();
  corner.east = input.ReadDoubleField();
  const double azimuth = input.ReadDoubleField();
  state.layer = &LookupLayer(state.layers, lettering.key);
  WriteTextStart(state, lettering.colour);
  const double height = GroundSize(state.scale, lettering.size);
  const SurveyPoint insertion = InsertionPoint(corner, azimuth, height, 1);
  const std::string style = TextStyleName(StyleNumber(state, lettering.size, height));
  WriteTextBody(state, insertion, height, DxfTextValue(lettering.text), azimuth, style);
}

}  // namespace sheetcvt
