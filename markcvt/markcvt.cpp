// The flow of markcvt, phase by phase.
#include "markcvt/markcvt.h"

#include "markcvt/layer_table.h"
#include "markcvt/point_file.h"
#include "markcvt/point_writer.h"
#include "markcvt/run_parameters.h"

namespace markcvt {
namespace {

using textio::FileMode;
using textio::kScreen;

constexpr int kMaxArguments = 10;
constexpr std::string_view kBanner =
    "         Tarnel / Ostra  Point Import Generator for DXF Files";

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

void Markcvt(textio::Console& console, const std::string& commandTail) {
  console.CloseAll();
  console.ClearScreen();
  LayerTable layers;
  const RunParameters parameters = TakeRunParameters(console, commandTail);
  const DescriptionTable descriptions = LoadDescriptions(console);

  console.OpenChannel(parameters.sourceName, FileMode::kInput, kInputChannel);
  BuildLayerTable(console, kInputChannel, descriptions, parameters.defaultLayer, layers);
  console.CloseAll();

  console.WriteLine(kScreen, "Sorting Layer Table - Patience please !!!");
  SortLayerTable(layers);
  console.WriteLine(kScreen, "Printing initial layer table");
  PrintLayerTable(console, layers);
  ReviewLayerTable(console, layers);

  console.WriteLine(kScreen, "Writing DXF file");
  WritePointFile(console, parameters, descriptions, layers);
  console.WriteLine(kScreen,
                    "File " + parameters.targetName + " is now ready to import into AutoCAD");
}

}  // namespace
}  // namespace markcvt

int RunMarkcvt(textio::Console& console, const std::string& commandTail) {
  return console.Run([&] { markcvt::Markcvt(console, commandTail); });
}
