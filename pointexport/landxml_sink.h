// LandXML 1.2: the points as one CgPoints, with the units and the coordinate system.
#pragma once

#include <memory>

#include "pointexport/sink.h"

namespace pointexport {

// Creates the file at settings.path. A coordinate system in degrees, or in a unit LandXML
// has no name for, is a run-time error, before anything is written. Add refuses a point
// number met before (naming both lines) and a description holding a control character other
// than tab.
std::unique_ptr<PointSink> MakeLandXmlSink(const SinkSettings& settings);

// The linear unit the file states.
LinearUnit LandXmlUnit(const SinkSettings& settings);

}  // namespace pointexport
