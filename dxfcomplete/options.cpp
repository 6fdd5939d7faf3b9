// Option parsing on the tools' command-line convention: "--name value" and "--name=value",
// "--" before names that begin with "-".
#include "dxfcomplete/options.h"

#include <algorithm>

#include "cli/command.h"
#include "dxfcomplete/group_reader.h"

namespace dxfcomplete {

namespace {

// The extern declaration in options.h gives this const array external linkage; without that
// include it would be visible in this file only.
const char kUsage[] =
    "Usage: dxfcomplete [--layers FILE] [--scale N] [--z-from TAG] INPUT OUTPUT\n"
    "       dxfcomplete -h | --help | --version\n"
    "Turns a DXF file of entities only, as sheetcvt and markcvt write it, into a\n"
    "whole R12 drawing that opens on its own: a header at the entities' extents,\n"
    "the layers, linetypes and text styles they name, and a block for every INSERT.\n"
    "The entities are copied as they are.\n"
    "\n"
    "  --layers FILE  each layer's colour and linetype from this layer reference\n"
    "                 table (tnacadla.ndx); without it, colour 7 and CONTINUOUS\n"
    "  --scale N      the map scale, 1 inch = N feet, as the linetype scale\n"
    "                 (default 1)\n"
    "  --z-from TAG   each INSERT and its ATTRIBs get the elevation that its\n"
    "                 ATTRIB TAG holds\n"
    "  -h, --help     this text\n"
    "  --version      the program's version\n";

}  // namespace

std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err) {
  // The names after "--" are taken here: CLI11 would end an option's value at the "--" and read
  // what follows as options again.
  const auto dashes = std::find(arguments.begin(), arguments.end(), "--");
  const std::vector<std::string> before(arguments.begin(), dashes);
  const std::vector<std::string> after(dashes == arguments.end() ? dashes : dashes + 1,
                                       arguments.end());
  CLI::App app("", "dxfcomplete");
  cli::AddStandardFlags(app);
  std::string scale;
  std::vector<std::string> names;
  const std::pair<const char*, std::string*> valued[] = {
      {"--layers", &options.layers}, {"--scale", &scale}, {"--z-from", &options.zFrom}};
  for (const auto& [option, value] : valued) {
    // A value that is missing is said below; the last of an option given twice stands.
    app.add_option(option, *value)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  app.add_option("names", names);
  app.allow_extras();  // said below as the unknown options they are
  app.callback([&] {
    for (const std::string& extra : app.remaining()) {
      cli::Misuse("unknown option " + extra.substr(0, extra.find('=')));
    }
    for (const auto& [option, value] : valued) {
      const CLI::Option& given = *app.get_option(option);
      // CLI11 takes "--layers=" as "--layers" before the next argument: both forms need a value.
      const bool emptyForm =
          std::find(before.begin(), before.end(), std::string(option) + "=") != before.end();
      if (given.count() > 0 &&
          (given.results().empty() || given.results().back().empty() || emptyForm ||
           (value == &options.zFrom && TrimAround(options.zFrom).empty()))) {  // blanks: no tag
        cli::Misuse(std::string(option) + " needs a value");
      }
    }
    if (!scale.empty() && (!ParseReal(scale, options.scale) || options.scale <= 0)) {
      cli::Misuse("--scale takes a positive number, not \"" + scale + "\"");
    }
    names.insert(names.end(), after.begin(), after.end());
    if (names.size() != 2) cli::Misuse("give INPUT and OUTPUT");
    options.input = names[0];
    options.output = names[1];
  });
  return cli::Parse(app, before, kUsage, out, err);
}

}  // namespace dxfcomplete
