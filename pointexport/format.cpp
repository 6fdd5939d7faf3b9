// Format names and extensions.
#include "pointexport/format.h"

#include <array>
#include <filesystem>

#include "textio/text_operations.h"

namespace pointexport {
namespace {

struct Known {
  Format format;
  const char* name;
  const char* extension;  // in capitals
};

// The names are handed to GDAL to find its drivers, so their spelling matters there, except for
// LandXML, which is not a GDAL driver. Extensions need the point and capitals, because
// FormatOfExtension compares them unchanged.
constexpr std::array<Known, 7> kFormats = {{
    {Format::kGeoPackage, "GPKG", ".GPKG"},
    {Format::kGeoJson, "GeoJSON", ".GEOJSON"},
    {Format::kFlatGeobuf, "FlatGeobuf", ".FGB"},
    {Format::kShapefile, "ESRI Shapefile", ".SHP"},
    {Format::kCsv, "CSV", ".CSV"},
    {Format::kKml, "KML", ".KML"},
    {Format::kLandXml, "LandXML", ".XML"},
}};

}  // namespace

std::optional<Format> FormatNamed(std::string_view name) {
  const std::string wanted = textio::UpperCase(name);
  for (const Known& known : kFormats) {
    if (textio::UpperCase(known.name) == wanted) return known.format;
  }
  return std::nullopt;
}

std::optional<Format> FormatOfExtension(std::string_view output) {
  // Only the last extension counts, with its point: "lot.v2.shp" gives ".SHP". A name without one
  // gives an empty text, which matches no row.
  const std::string extension =
      textio::UpperCase(std::filesystem::path(output).extension().string());
  for (const Known& known : kFormats) {
    if (extension == known.extension) return known.format;
  }
  return std::nullopt;
}

const char* FormatName(Format format) {
  for (const Known& known : kFormats) {
    if (known.format == format) return known.name;
  }
  return "";
}

// Works on names alone and does not look at the disk, so a listed file need not exist.
std::vector<std::string> SideFiles(Format format, const std::string& output, bool withSystem) {
  if (format != Format::kShapefile) return {};
  const std::filesystem::path path(output);
  const std::string extension = path.extension().string();
  // GDAL names the side files in the case of the main file's extension.
  const bool capitals = extension == ".SHP";
  std::vector<std::string> sides;
  for (const char* side : {".shx", ".dbf", ".cpg", ".prj"}) {
    if (!withSystem && std::string_view(side) == ".prj") continue;
    std::filesystem::path name = path;
    name.replace_extension(capitals ? textio::UpperCase(side) : std::string(side));
    sides.push_back(name.string());
  }
  return sides;
}

}  // namespace pointexport
