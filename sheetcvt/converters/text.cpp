// Text records: one upright TEXT whose insertion point is the start of its baseline, with a
// text style named after the nearest Leroy lettering size; the lettering rules that text on an
// arc shares are here too.
#include <cmath>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/converters/lettering.h"
#include "sheetcvt/dxf.h"
#include "sheetcvt/entity_file.h"
#include "sheetcvt/tables.h"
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

Lettering ReadLettering(RunState& state) {
  Lettering lettering;
  lettering.key = ReadTextField(state);
  lettering.colour = ReadInt16Field(state);
  lettering.text = ReadTextField(state);
  ReadField(state);  // a whole number that no output depends on
  lettering.size = ReadSingleField(state);
  ReadField(state);  // a number that no output depends on
  return lettering;
}

std::string TextStyleName(const RunState& state, float size, double height) {
  // In feet the style number is the size in thousandths, a 32-bit product; in meters it is the
  // whole part of the height at the drawing scale.
  std::string number;
  if (state.scale.feet) {
    const float thousandths = size * 1000.0f;
    if (!std::isfinite(thousandths)) textio::Fail(textio::kOverflow);
    number = textio::NumberText(thousandths);
  } else {
    number = textio::NumberText(std::floor(static_cast<double>(state.scale.drawingScale) * height));
  }
  std::string style = "L";
  style += SnapLeroySize(TrimBlanks(number));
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

void WriteTextEntity(RunState& state, std::int16_t colour, const SurveyPoint& insertion,
                     double height, std::string_view value, double azimuth,
                     std::string_view style) {
  // A TEXT takes its linetype from its layer: it carries no "  6" group.
  WriteEntityStart(state, "TEXT");
  EmitColour(state, colour);
  WritePointGroups(state, " 10", " 20", insertion);
  const double angle = DxfAngle(azimuth);
  if (!std::isfinite(height) || !std::isfinite(angle)) {  // the groups before it stay written
    WriteRealGroup(state, " 40", height);
    WriteGroup(state, "  1", value);
    WriteRealGroup(state, " 50", angle);
    return;
  }
  // The rest in one step: a text on an arc writes one TEXT for every letter.
  RealLineRoom heightLine, angleLine;
  state.console.WriteLines(kOutputChannel, {" 40", RealValueLine(height, heightLine), "  1", value,
                                            " 50", RealValueLine(angle, angleLine), "  7", style});
}

void ConvertText(RunState& state) {
  CountDown(state, Kind::kText);
  const Lettering lettering = ReadLettering(state);
  SurveyPoint corner;
  corner.north = ReadDoubleField(state);
  corner.east = ReadDoubleField(state);
  const double azimuth = ReadDoubleField(state);
  LookupLayer(state, lettering.key);
  const double height = GroundSize(state.scale, lettering.size);
  WriteTextEntity(state, lettering.colour, InsertionPoint(corner, azimuth, height, 1), height,
                  DxfTextValue(lettering.text), azimuth,
                  TextStyleName(state, lettering.size, height));
}

}  // namespace sheetcvt
