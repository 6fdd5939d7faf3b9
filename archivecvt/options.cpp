// CLI11 parses; the settings go through ApplySetting, the same check as archivecvt.ini's lines.
#include "archivecvt/options.h"

#include <CLI/CLI.hpp>

namespace archivecvt {

const char kUsage[] =
    "Usage: archivecvt [OPTIONS] SOURCE DEST\n"
    "       archivecvt -h | --help | --version\n"
    "Converts every Tarnel file below SOURCE into DEST, side by side on every CPU:\n"
    "screen-entity files (.txf) into whole DXF drawings, point files (.txt) into DXF\n"
    "point drawings, layer listings, GeoPackage and LandXML, ASCII point files (.asc)\n"
    "into GeoPackage and LandXML; DEST/manifest.csv records every file. A second run\n"
    "converts only what is new or changed. Nothing in SOURCE is changed.\n"
    "\n"
    "  -j, --jobs N          conversions at once (default: the CPUs this process may use)\n"
    "  --timeout SECONDS     the longest a program may run (default 60)\n"
    "  --retry-failed        also convert again the files that failed, unchanged\n"
    "  --force               convert every file again\n"
    "  --layers FILE         this layer reference table for every file, in place of the\n"
    "                        nearest tnacadla.ndx\n"
    "  --scale N             map scale, 1 inch = N feet (default 50)\n"
    "  --leroy INCHES        markcvt's label size (default 0.08)\n"
    "  --digits N            digits of the elevations (default 2)\n"
    "  --default-layer NAME  layer of descriptions DC_LAYER does not know (default MISC)\n"
    "  --height-mode N       markcvt's height mode, 0 or 1 (default 1)\n"
    "  --crs CRS             coordinate system of the points, as pointexport takes it\n"
    "  -h, --help            this text\n"
    "  --version             the program's version\n"
    "An archivecvt.ini (key = value lines, # comments) in a folder sets scale, leroy,\n"
    "digits, default-layer, height-mode and crs for that folder and below.\n";

namespace {

void Setting(CLI::App& app, const char* name, const char* key,
             std::vector<std::pair<std::string, std::string>>& given) {
  app.add_option_function<std::string>(
      name, [&given, key](const std::string& value) { given.emplace_back(key, value); });
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  CLI::App app("archivecvt");
  app.set_help_flag();
  bool help = false;
  bool version = false;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.add_option("-j,--jobs", options.jobs)->check(CLI::Range(1u, 4096u));
  app.add_option("--timeout", options.timeoutSeconds)->check(CLI::PositiveNumber);
  app.add_flag("--force", options.force);
  app.add_flag("--retry-failed", options.retryFailed);
  app.add_option("--layers", options.layers);
  std::vector<std::pair<std::string, std::string>> given;
  Setting(app, "--scale", "scale", given);
  Setting(app, "--leroy", "leroy", given);
  Setting(app, "--digits", "digits", given);
  Setting(app, "--default-layer", "default-layer", given);
  Setting(app, "--height-mode", "height-mode", given);
  Setting(app, "--crs", "crs", given);
  std::vector<std::string> names;
  app.add_option("names", names);
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // --help or --version beside a mistake still answers them, as the other commands do.
    if (!help && !version) throw UsageError(error.what());
  }
  if (help || version) {
    Options request;
    (help ? request.help : request.version) = true;
    return request;
  }
  for (const auto& [key, value] : given) {
    if (std::string refused = ApplySetting(options.settings, key, value); !refused.empty()) {
      throw UsageError("--" + key + ": " + refused);
    }
  }
  if (names.size() != 2) throw UsageError("give SOURCE and DEST, two folders");
  options.source = names[0];
  options.dest = names[1];
  return options;
}

}  // namespace archivecvt
