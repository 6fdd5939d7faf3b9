// The look a GIS gives the points when it opens the file: each layer its own colour, each point
// labelled by its number. QGIS reads the QML, other readers the SLD.
#pragma once

#include <set>
#include <string>

namespace pointexport {

struct Style {
  std::string qml;
  std::string sld;
};

// The style of the points on the given layers (their column "layer"), labelled by "point".
Style PointStyle(const std::set<std::string>& layers);

}  // namespace pointexport
