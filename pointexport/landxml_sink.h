// LandXML 1.2: the points as one CgPoints, with the units and the coordinate system.
#pragma once

#include <memory>

#include "pointexport/sink.h"
#include "textio/output_set.h"

namespace pointexport {

// Writes into file (settings.path unused). A coordinate system in degrees, or in a unit LandXML
// has no name for, is a run-time error, before anything is written. Add refuses a point
// number met before (naming both lines) and a description holding a control character other
// than tab.
std::unique_ptr<PointSink> MakeLandXmlSink(const SinkSettings& settings, textio::StagedFile& file);

// The linear unit the file states.
LinearUnit LandXmlUnit(const SinkSettings& settings);

}  // namespace pointexport
