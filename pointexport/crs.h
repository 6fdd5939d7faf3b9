// The coordinate system that --crs names, as PROJ understands it: what the outputs write of it.
#pragma once

#include <optional>
#include <string>

namespace pointexport {

enum class LinearUnit { kUsSurveyFoot, kFoot, kMetre, kOther };

struct Crs {
  std::string definition;  // as the user gave it, for GDAL to make its own copy from
  std::string name;
  std::string wkt;          // OGC WKT 1 where the system has one, else WKT 2
  std::optional<int> epsg;  // the EPSG code, when the system is one of EPSG's
  bool geographic = false;  // coordinates in degrees
  LinearUnit unit = LinearUnit::kOther;
  std::string unitName;      // as PROJ names it, e.g. "US survey foot"
  double metresPerUnit = 1;  // of the horizontal axes (1 for degrees)
};

// The system the text names (EPSG:2229, an authority code, WKT or a PROJ string). A text PROJ
// does not take is a run-time error carrying PROJ's reason.
Crs ResolveCrs(const std::string& definition);

// "US survey foot", "foot", "metre".
const char* UnitName(LinearUnit unit);

}  // namespace pointexport
