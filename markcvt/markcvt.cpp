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

// Both passes read the source, so it must be a file that gives its points again: a pipe or a
// device would give none to the writing pass, and an empty drawing would be reported ready.
// It is refused before its first line is read, so the user does not review a table for nothing.
LayerTable BuildLayers(textio::Console& console, const RunParameters& parameters,
                       const DescriptionTable& descriptions) {
  LayerTable layers;
  console.OpenChannel(parameters.sourceName, FileMode::kInput, kInputChannel);
  console.RequireRereadable(kInputChannel);
  BuildLayerTable(console, kInputChannel, descriptions, parameters.defaultLayer, layers);
  console.CloseAll();
  return layers;
}

void SortLayers(textio::Console& console, LayerTable& layers) {
  console.WriteLine(kScreen, "Sorting Layer Table - Patience please !!!");
  layers.SortByOldName();
}

void PrintFirstListing(textio::Console& console, const LayerTable& layers) {
  console.WriteLine(kScreen, "Printing initial layer table");
  PrintLayerTable(console, layers);
}

void WriteDxf(textio::Console& console, const RunParameters& parameters,
              const DescriptionTable& descriptions, const LayerTable& layers) {
  console.WriteLine(kScreen, "Writing DXF file");
  WritePointFile(console, parameters, descriptions, layers);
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
    LayerTable layers = BuildLayers(console, parameters, descriptions);
    SortLayers(console, layers);
    PrintFirstListing(console, layers);
    ReviewLayerTable(console, layers);
    WriteDxf(console, parameters, descriptions, layers);
  });
}

}  // namespace markcvt
