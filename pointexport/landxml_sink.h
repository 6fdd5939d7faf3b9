// LandXML 1.2: the points as one CgPoints, with the units and the coordinate system.
#pragma once

#include <memory>
#include <string_view>

#include "pointexport/sink.h"
#include "textio/output_set.h"

namespace pointexport {

// Writes into file (settings.path unused). A coordinate system in degrees, or in a unit LandXML
// has no name for, is a run-time error, before anything is written. Add refuses a point
// number met before (naming both lines) and a description holding a control character other
// than tab.
std::unique_ptr<PointSink> MakeLandXmlSink(const SinkSettings& settings, textio::StagedFile& file);

// Whether an attribute's text holds none of the bytes that libxml2's attribute escaper changes
// (<, >, &, ", and tab, CR, LF and the other control bytes, which go as character references):
// such a text is written as it is, every other one through the escaper.
bool NeedsNoEscape(std::string_view text);

// The linear unit the file states.
LinearUnit LandXmlUnit(const SinkSettings& settings);

}  // namespace pointexport
