// CLI11 parses; the settings go through ApplySetting, the same check as archivecvt.ini's lines.
#include "archivecvt/options.h"

#include "cli/command.h"

namespace archivecvt {

namespace {

// Reads the command line into Options and refuses what does not fit. Number ranges are checked
// while CLI11 parses; the six settings are first collected as text and then passed to ApplySetting
// in the final callback, where SOURCE and DEST are taken too. The usage text is written by hand
// and handed to cli::Parse, so a new option or a changed default, such as the 60 seconds in
// Options, has to be changed here as well.
constexpr char kUsage[] =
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

}  // namespace

std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err) {
  CLI::App app("", "archivecvt");
  cli::AddStandardFlags(app);
  // 0 cannot be given, which keeps it free as the default that stands for the CPUs this process
  // may use.
  app.add_option("-j,--jobs", options.jobs)->check(CLI::Range(1u, 4096u));
  app.add_option("--timeout", options.timeoutSeconds)->check(CLI::PositiveNumber);
  app.add_flag("--force", options.force);
  app.add_flag("--retry-failed", options.retryFailed);
  app.add_option("--layers", options.layers);
  // Must outlive the parse, since the option functions below hold a reference to it.
  std::vector<std::pair<std::string, std::string>> given;
  for (const char* key : {"scale", "leroy", "digits", "default-layer", "height-mode", "crs"}) {
    app.add_option_function<std::string>(
        std::string("--") + key,
        [&given, key](const std::string& value) { given.emplace_back(key, value); });
  }
  std::vector<std::string> names;
  // Takes any number of names, so that one or three of them reach the count check below and its
  // message.
  app.add_option("names", names);
  app.callback([&] {
    for (const auto& [key, value] : given) {
      // ApplySetting gives the reason for a refusal, or an empty text when it took the value; the
      // option's name is put before the reason.
      if (std::string refused = ApplySetting(options.settings, key, value); !refused.empty()) {
        cli::Misuse("--" + key + ": " + refused);
      }
    }
    if (names.size() != 2) cli::Misuse("give SOURCE and DEST, two folders");
    options.source = names[0];
    options.dest = names[1];
  });
  return cli::Parse(app, arguments, kUsage, out, err);
}

}  // namespace archivecvt
