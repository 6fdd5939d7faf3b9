// Text-on-arc records: one TEXT per letter on a circle about the arc's centre, each letter one
// letter spacing along the chord from the one before and turned to the chord that leads on.
#include <cmath>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/converters/lettering.h"
#include "sheetcvt/dxf.h"
#include "textio/parse_number.h"

namespace sheetcvt {

namespace {

// Letter spacing in text heights: the 32-bit real of 1.1.
constexpr double kSpacingFactor = 1.1f;

// +1: the letters run clockwise about the centre, their tops away from it; -1: counter-clockwise,
// their tops toward it. The line is a sign; a stray digit on it must not scale the offsets and
// the step, so only the sign of the value counts.
double DirectionFactor(std::string_view signLine) {
  const double factor = textio::ParseNumber(std::string(signLine) + "1");
  return factor < 0 ? -1 : 1;
}

// The azimuth from the centre to the point, turned to the tangent in the reading direction,
// and the radius.
Bearing TangentAt(const SurveyPoint& centre, const SurveyPoint& point, double direction) {
  Bearing bearing = BearingDistance(centre.north, centre.east, point.north, point.east);
  bearing.azimuth += direction * kHalfPi;
  return bearing;
}

}  // namespace

void ConvertTextArc(RunState& state, TrimmedLines& input) {
  CountDown(state, Kind::kTextArc);
  const Lettering lettering = ReadLettering(input);
  const double direction = DirectionFactor(input.ReadField());
  SurveyPoint corner;
  corner.north = input.ReadDoubleField();
  corner.east = input.ReadDoubleField();
  SurveyPoint centre;
  centre.north = input.ReadDoubleField();
  centre.east = input.ReadDoubleField();
  state.layer = &LookupLayer(state.layers, lettering.key);

  const double height = GroundSize(state.scale, lettering.size);
  // The style number is made with the height, and snapped once the letters are known to fit.
  const std::string styleNumber = StyleNumber(state, lettering.size, height);
  SurveyPoint letter =
      InsertionPoint(corner, TangentAt(centre, corner, direction).azimuth, height, direction);
  const Bearing baseline = TangentAt(centre, letter, direction);
  const double spacing = kSpacingFactor * height;
  // A circle narrower than one letter spacing holds no chord of that length: no letter fits.
  const double halfSpacing = spacing / 2;
  const double radicand = baseline.distance * baseline.distance - halfSpacing * halfSpacing;
  if (radicand < 0) return;
  // Letters of no height all stand at the first insertion point.
  const double halfStep =
      spacing == 0 ? 0 : direction * std::atan(spacing / (2 * std::sqrt(radicand)));
  const std::string style = TextStyleName(styleNumber);

  double azimuth = baseline.azimuth;
  for (char c : lettering.text) {
    // A blank writes nothing but takes its place on the arc.
    if (c != ' ') {
      WriteTextStart(state, lettering.colour);
      WriteTextBody(state, letter, height, DxfTextValue(std::string_view(&c, 1)),
                    azimuth + halfStep, style);
    }
    azimuth += halfStep;
    letter = PolarPoint(letter.north, letter.east, azimuth, spacing);
    azimuth += halfStep;
  }
}

}  // namespace sheetcvt
