// The output formats, chosen by OUTPUT's extension or by --format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pointexport {

enum class Format { kGeoPackage, kGeoJson, kFlatGeobuf, kShapefile, kCsv, kKml, kLandXml };

// The format of a --format NAME (GDAL's driver names and LandXML, in any letter case).
std::optional<Format> FormatNamed(std::string_view name);
// The format an OUTPUT's extension (in any letter case) stands for.
std::optional<Format> FormatOfExtension(std::string_view output);
// GDAL's driver name, or "LandXML".
const char* FormatName(Format format);
// The files written beside OUTPUT: for a Shapefile .shx, .dbf, .cpg and (with a coordinate
// system) .prj, in the letter case of OUTPUT's extension; none for the others.
std::vector<std::string> SideFiles(Format format, const std::string& output, bool withSystem);

}  // namespace pointexport
