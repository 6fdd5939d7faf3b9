// Option parsing: "--name value" and "--name=value", "--" before names that begin with "-".
#include "dxfcomplete/options.h"

#include <string_view>

#include "dxfcomplete/group_reader.h"
#include "textio/error.h"

namespace dxfcomplete {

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

namespace {

[[noreturn]] void FailUsage(const std::string& what) {
  textio::Fail(what + " (dxfcomplete --help shows the usage)");
}

}  // namespace

// One pass from left to right, so a repeated option keeps its last value.
Options ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // An empty argument and a lone "-" are names too. After "--" every argument is a name, a
    // second "--" included.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      names.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "-h" || argument == "--help" || argument == "--version") {
      // A fresh Options, so nothing set by earlier arguments goes back with the request. Later
      // arguments are not looked at, but a fault in an earlier one has already ended the parse.
      Options request;
      (argument == "--version" ? request.version : request.help) = true;
      return request;
    }
    // Only the first "=" splits: "--layers=a=b" gives the value "a=b". Without one, npos makes
    // substr take the whole argument.
    const std::size_t equals = argument.find('=');
    const std::string option = argument.substr(0, equals);
    if (option != "--layers" && option != "--scale" && option != "--z-from") {
      FailUsage("unknown option " + option);
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (index + 1 < arguments.size()) {
      // The next argument is the value whatever it looks like: "--scale --help" fails on the scale
      // rather than asking for the usage.
      value = arguments[++index];
    } else {
      FailUsage(option + " needs a value");
    }
    if (value.empty()) FailUsage(option + " needs a value");
    if (option == "--layers") {
      options.layers = value;
    } else if (option == "--z-from") {
      options.zFrom = value;
    } else if (!ParseReal(value, options.scale) || options.scale <= 0) {
      FailUsage("--scale takes a positive number, not \"" + value + "\"");
    }
  }
  // Checked after the loop, so that a help or version request needs no names.
  if (names.size() != 2) FailUsage("give INPUT and OUTPUT");
  options.input = names[0];
  options.output = names[1];
  return options;
}

}  // namespace dxfcomplete
