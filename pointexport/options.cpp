// Options on the tools' command-line convention (cli/), in the GDAL tools' words where they
// have one (--overwrite).
#include "pointexport/options.h"

#include <map>

#include "cli/command.h"

namespace pointexport {
namespace {

// Binds the command line to the caller's Options and holds the usage text passed to cli::Parse.
// Plain values go straight into their fields, while the format and unit names land in local
// strings first. Settle, run as the app's callback once the arguments are parsed, turns those
// names into enum values and refuses what it cannot place. On success options.format is therefore
// set, which the export relies on when it dereferences it.
const char kUsage[] =
    "Usage: pointexport [OPTIONS] INPUT OUTPUT\n"
    "       pointexport -h | --help | --version\n"
    "Writes a Tarnel point file, or an ASCII point file, as GIS data or LandXML: each\n"
    "point a POINT Z feature in the layer \"points\", with the columns point, northing,\n"
    "easting, elevation, descr, code and layer. The format follows OUTPUT's extension:\n"
    ".gpkg, .geojson, .fgb, .shp, .csv, .kml, or .xml for LandXML 1.2.\n"
    "\n"
    "  --dc-layer FILE        each point's layer from this description table;\n"
    "                         without it, each code is its own layer\n"
    "  --crs CRS              the coordinates' system, as PROJ takes it (EPSG:2229,\n"
    "                         WKT, a PROJ string); without it, none is claimed\n"
    "  --format NAME          GPKG, GeoJSON, FlatGeobuf, \"ESRI Shapefile\", CSV, KML\n"
    "                         or LandXML, in place of OUTPUT's extension\n"
    "  --units UNIT           LandXML's unit without --crs: us-survey-foot (the\n"
    "                         default), foot or metre\n"
    "  --skip-zero-elevation  leave out the points whose elevation is 0\n"
    "  --overwrite            replace an existing OUTPUT\n"
    "  -h, --help             this text\n"
    "  --version              the program's version\n"
    "  --serve                for archivecvt: runs its requests on stdin, not by hand\n";

// The lookup is exact and case-sensitive, so these keys must match the words in kUsage and in
// Settle's message.
const std::map<std::string, LinearUnit> kUnits = {{"us-survey-foot", LinearUnit::kUsSurveyFoot},
                                                  {"foot", LinearUnit::kFoot},
                                                  {"metre", LinearUnit::kMetre}};

// What CLI11 cannot check: the format's name or OUTPUT's extension, the unit's name.
void Settle(Options& options, const std::string& format, const std::string& units) {
  // --format wins over the extension: with --format landxml, x.dat becomes LandXML.
  options.format = format.empty() ? FormatOfExtension(options.output) : FormatNamed(format);
  if (!options.format && !format.empty()) {
    cli::Misuse("--format " + format + " is not a format pointexport writes");
  }
  // Reached only without --format, as with out.dat. The dereference below relies on Misuse not
  // returning.
  if (!options.format)
    cli::Misuse("cannot tell the format of " + options.output + "; give --format");
  // An unknown extension gives an empty optional, which also compares unequal, so x.dat is refused
  // like x.csv.
  if (*options.format == Format::kShapefile &&
      FormatOfExtension(options.output) != Format::kShapefile) {
    cli::Misuse("a Shapefile's OUTPUT ends in .shp, for its side files to be named after it");
  }
  // Without --units the field stays empty, so later code can tell a chosen unit from the default.
  if (!units.empty()) {
    const auto unit = kUnits.find(units);
    if (unit == kUnits.end())
      cli::Misuse("--units takes us-survey-foot, foot or metre, not " + units);
    options.units = unit->second;
  }
}

}  // namespace

std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err) {
  CLI::App app("", "pointexport");
  cli::AddStandardFlags(app);
  std::string format, units;
  app.add_option("--dc-layer", options.dcLayer);
  app.add_option("--crs", options.crs);
  app.add_option("--format", format);
  app.add_option("--units", units);
  app.add_flag("--skip-zero-elevation", options.skipZeroElevation);
  app.add_flag("--overwrite", options.overwrite);
  app.add_option("INPUT", options.input)->required();
  app.add_option("OUTPUT", options.output)->required();
  // The lambda captures locals by reference, which holds because the app does not outlive this
  // call.
  app.callback([&] { Settle(options, format, units); });
  return cli::Parse(app, arguments, kUsage, out, err);
}

}  // namespace pointexport
