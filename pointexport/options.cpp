// Options by CLI11, in the GDAL tools' words where they have one (--overwrite).
#include "pointexport/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>

namespace pointexport {
namespace {

constexpr const char* kDescription =
    "Writes a Tarnel point file, or an ASCII point file, as GIS data or LandXML: each point a\n"
    "POINT Z feature in the layer \"points\", with the columns point, northing, easting,\n"
    "elevation, descr, code and layer. The format follows OUTPUT's extension: .gpkg, .geojson,\n"
    ".fgb, .shp, .csv, .kml or .xml (LandXML 1.2).";

const std::map<std::string, LinearUnit> kUnits = {{"us-survey-foot", LinearUnit::kUsSurveyFoot},
                                                  {"foot", LinearUnit::kFoot},
                                                  {"metre", LinearUnit::kMetre}};

void Define(CLI::App& app, Options& options, std::string& format, std::string& units) {
  app.set_help_flag("-h,--help", "this text");
  app.set_version_flag("--version",
                       std::string("pointexport (Tarnel export tools) ") + TARNEL_VERSION,
                       "the program's version");
  app.add_option("--dc-layer", options.dcLayer,
                 "each point's layer from this description table; without it, its code")
      ->option_text("FILE");
  app.add_option("--crs", options.crs,
                 "the coordinates' system, as PROJ takes it (EPSG:2229, WKT, a PROJ string)")
      ->option_text("CRS");
  app.add_option("--format", format,
                 "GPKG, GeoJSON, FlatGeobuf, \"ESRI Shapefile\", CSV, KML or LandXML, in place "
                 "of OUTPUT's extension")
      ->option_text("NAME");
  app.add_option("--units", units,
                 "LandXML's unit without --crs: us-survey-foot (default), foot or metre")
      ->option_text("UNIT");
  app.add_flag("--skip-zero-elevation", options.skipZeroElevation,
               "leave out the points whose elevation is 0");
  app.add_flag("--overwrite", options.overwrite, "replace an existing OUTPUT");
  app.add_option("INPUT", options.input, "the point file")->required();
  app.add_option("OUTPUT", options.output, "the file to write")->required();
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::ostream& out,
                                    std::ostream& err, int& status) {
  CLI::App app(kDescription, "pointexport");
  Options options;
  std::string format, units;
  Define(app, options, format, units);
  const auto usage = [&](const std::string& reason) {
    err << "pointexport: " << reason << " (pointexport --help shows the usage)\n";
    status = 2;
    return std::nullopt;
  };
  try {
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    status = 0;
    return std::nullopt;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    status = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    return usage(error.what());
  }
  if (!format.empty()) {
    options.format = FormatNamed(format);
    if (!options.format) return usage("--format " + format + " is not a format pointexport writes");
  } else {
    options.format = FormatOfExtension(options.output);
    if (!options.format)
      return usage("cannot tell the format of " + options.output + "; give --format");
  }
  if (!units.empty()) {
    const auto unit = kUnits.find(units);
    if (unit == kUnits.end())
      return usage("--units takes us-survey-foot, foot or metre, not " + units);
    options.units = unit->second;
  }
  return options;
}

}  // namespace pointexport
