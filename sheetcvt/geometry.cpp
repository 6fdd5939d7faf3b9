// Azimuths, distances and polar points the way a surveyor gives them, and paper sizes scaled to
// the drawing.
#include "sheetcvt/geometry.h"

#include <cmath>

namespace sheetcvt {

Bearing BearingDistance(double north1, double east1, double north2, double east2) {
  // The offset keeps coincident points and axis-parallel directions away from a zero divisor;
  // the drawings written with it depend on the exact azimuths it gives.
  const double dn = north2 - north1 + 1e-14;
  const double de = east2 - east1 + 1e-14;
  Bearing bearing;
  bearing.distance = std::sqrt(dn * dn + de * de);
  if (dn == 0 || de == 0) {
    // The offset cancelled a difference exactly: the direction lies on an axis.
    if (dn == 0 && de < 0)
      bearing.azimuth = 3 * kHalfPi;
    else if (dn == 0 && de > 0)
      bearing.azimuth = kHalfPi;
    else if (dn < 0)
      bearing.azimuth = kPi;
    else
      bearing.azimuth = 0;
    return bearing;
  }
  const double a = std::atan(std::fabs(de) / std::fabs(dn));
  if (dn > 0 && de > 0) bearing.azimuth = a;
  if (dn < 0 && de > 0) bearing.azimuth = kPi - a;
  if (dn < 0 && de < 0) bearing.azimuth = a + kPi;
  if (dn > 0 && de < 0) bearing.azimuth = kTwoPi - a;
  return bearing;
}

SurveyPoint PolarPoint(double north, double east, double azimuth, double distance) {
  return {north + std::cos(azimuth) * distance, east + std::sin(azimuth) * distance};
}

double GroundSize(const SheetScale& scale, float size) {
  // In 64-bit arithmetic; in meters the division comes first.
  const double paper = size;
  const double drawingScale = scale.drawingScale;
  if (scale.feet) return paper * drawingScale;
  return paper / 100.0 * drawingScale;
}

}  // namespace sheetcvt
