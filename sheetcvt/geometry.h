// Survey positions and directions: points are a northing and an easting, directions azimuths in
// radians clockwise from north; sizes come in paper units and are scaled to the drawing.
#pragma once

namespace sheetcvt {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kTwoPi = 6.283185307179586;

struct SurveyPoint {
  double north = 0;
  double east = 0;
};

struct Bearing {
  double azimuth = 0;  // 0 to 2pi
  double distance = 0;
};

// The drawing scale and unit of the sheet, from the two header lines.
struct SheetScale {
  float drawingScale = 0;
  bool feet = false;  // false: meters
};

// Azimuth and distance from point 1 to point 2. Both differences carry an offset of 1e-14, so
// coincident points give pi/4; a difference that the offset makes exactly zero gives the
// azimuth of the exact direction (north, east, south or west).
Bearing BearingDistance(double north1, double east1, double north2, double east2);

// The point at the azimuth and distance from (north, east); a negative distance goes backwards.
SurveyPoint PolarPoint(double north, double east, double azimuth, double distance);

// The drawing size of a paper size: size x scale in feet, size / 100 x scale in meters.
double GroundSize(const SheetScale& scale, float size);

}  // namespace sheetcvt
