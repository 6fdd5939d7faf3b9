// The formats GDAL writes: GeoPackage, GeoJSON, FlatGeobuf, Shapefile, CSV and KML, one layer
// "points" of POINT Z features with the columns point, northing, easting, elevation, descr,
// code and layer.
#pragma once

#include <memory>
#include <ostream>

#include "pointexport/format.h"
#include "pointexport/sink.h"

namespace pointexport {

// Registers GDAL's drivers, once a process however often it is called: a sink calls it, and
// pointexport --serve before it forks, so that its children inherit them.
void RegisterGdalDrivers();

// Creates the file at settings.path through GDAL's driver for the format (not LandXML); a
// GeoPackage gets the default style of style.h when it finishes. GDAL's failures are run-time
// errors carrying its message; its warnings go to warnings.
// A system PROJ takes that GDAL does not (PROJ matches a bare name like "foo" to some system by
// its name; GDAL refuses it) is a run-time error.
void CheckGdalTakes(const Crs& crs);

std::unique_ptr<PointSink> MakeGdalSink(Format format, const SinkSettings& settings,
                                        std::ostream& warnings);

}  // namespace pointexport
