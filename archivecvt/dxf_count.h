// The count of a DXF file's drawing entities, for the manifest's counts column.
#pragma once

#include <string_view>

namespace archivecvt {

// The entities of the ENTITIES section, each INSERT or POLYLINE once (its ATTRIB, VERTEX and
// SEQEND entities not counted); so a point drawing gives its points.
long long CountEntities(std::string_view dxf);

// The inserts of the ENTITIES section: a point drawing's points.
long long CountInserts(std::string_view dxf);

}  // namespace archivecvt
