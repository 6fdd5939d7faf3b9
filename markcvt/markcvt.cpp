// The flow of markcvt: its phases in the order they run, then the program made of them.
#include "markcvt/markcvt.h"

#include "markcvt/layer_table.h"
#include "markcvt/point_file.h"
#include "markcvt/point_writer.h"
#include "markcvt/run_parameters.h"
#include "textio/command_line.h"

namespace markcvt {
namespace {

using textio::FileMode;
using textio::kScreen;

constexpr int kMaxArguments = 10;
constexpr std::string_view kBanner =
    "         Tarnel / Ostra  Point Import Generator for DXF Files";

// Any argument makes the run unattended; the banner follows the arguments, so one that cannot be
// held is reported before it.
RunParameters TakeRunParameters(textio::Console& console, const std::string& commandTail) {
  const std::vector<std::string> arguments = textio::SplitCommandLine(commandTail, kMaxArguments);
  if (!arguments.empty()) {
    const RunParameters parameters = ParametersFromArguments(arguments);
    console.WriteLine(kScreen, kBanner);
    return parameters;
  }
  console.WriteLine(kScreen, kBanner);
  console.EndLine(kScreen);
  return AskRunParameters(console);
}

DescriptionTable LoadDescriptions(textio::Console& console) {
  console.WriteLine(kScreen, "Building initial layer table !!!!");
  console.OpenChannel("DC_LAYER", FileMode::kInput, kInputChannel);
  DescriptionTable descriptions = LoadDescriptionTable(console, kInputChannel);
  console.WriteLine(kScreen, "Table loaded");
  console.CloseChannel(kInputChannel);
  return descriptions;
}

// The layer table and the source as the table's pass read it, which the DXF pass must find again.
struct BuiltLayers {
  LayerTable layers;
  textio::FileSnapshot source;
};

// Both passes read the source, so it must be a file that gives its points again: a pipe or a
// device would give none to the writing pass, and an empty drawing would be reported ready.
// It is refused before its first line is read, so the user does not review a table for nothing.
// A source rewritten while the pass read it would give a table of neither file: refused at the
// pass's end, before anything is printed.
BuiltLayers BuildLayers(textio::Console& console, const RunParameters& parameters,
                        const DescriptionTable& descriptions) {
  BuiltLayers built;
  console.OpenChannel(parameters.sourceName, FileMode::kInput, kInputChannel);
  built.source = console.RequireRereadable(kInputChannel);
  BuildLayerTable(console, kInputChannel, descriptions, parameters.defaultLayer, built.layers);
  console.RequireUnchanged(kInputChannel, built.source);
  console.CloseAll();
  return built;
}

void SortLayers(textio::Console& console, LayerTable& layers) {
  console.WriteLine(kScreen, "Sorting Layer Table - Patience please !!!");
  layers.SortByOldName();
}

void PrintFirstListing(textio::Console& console, const LayerTable& layers) {
  console.WriteLine(kScreen, "Printing initial layer table");
  PrintLayerTable(console, layers);
}

// The DXF file must hold the points of the table the user reviewed: a source changed since the
// table's pass (while the user reviewed it, say) is refused before the target is created, and
// one changed while the DXF pass read it is reported instead of the file being ready.
void WriteDxf(textio::Console& console, const RunParameters& parameters,
              const DescriptionTable& descriptions, const BuiltLayers& built) {
  console.WriteLine(kScreen, "Writing DXF file");
  console.RequireUnchanged(parameters.sourceName, built.source);
  WritePointFile(console, parameters, descriptions, built.layers);
  console.RequireUnchanged(parameters.sourceName, built.source);
  console.WriteLine(kScreen,
                    "File " + parameters.targetName + " is now ready to import into AutoCAD");
}

}  // namespace

int Run(textio::Console& console, const std::string& commandTail) {
  return console.Run([&] {
    console.CloseAll();
    console.ClearScreen();
    const RunParameters parameters = TakeRunParameters(console, commandTail);
    const DescriptionTable descriptions = LoadDescriptions(console);
    BuiltLayers built = BuildLayers(console, parameters, descriptions);
    SortLayers(console, built.layers);
    PrintFirstListing(console, built.layers);
    ReviewLayerTable(console, built.layers);
    WriteDxf(console, parameters, descriptions, built);
  });
}

}  // namespace markcvt
