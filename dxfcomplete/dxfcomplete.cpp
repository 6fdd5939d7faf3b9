// The flow of dxfcomplete, phase by phase.
#include "dxfcomplete/dxfcomplete.h"

#include "cli/command.h"
#include "dxfcomplete/blocks.h"
#include "dxfcomplete/dxf_writer.h"
#include "dxfcomplete/entity_copy.h"
#include "dxfcomplete/layer_file.h"
#include "dxfcomplete/options.h"
#include "dxfcomplete/survey.h"
#include "dxfcomplete/tables.h"
#include "textio/dos_names.h"
#include "textio/error.h"
#include "textio/input_file.h"
#include "textio/output_set.h"

namespace dxfcomplete {
namespace {

// Both passes open INPUT anew: a pipe would be empty the second time and a FIFO would wait.
void RefuseUnreadableTwice(const std::string& input, const std::string& inputName) {
  if (!textio::SnapshotOf(input, inputName).regular) {
    textio::Fail("INPUT " + inputName + " is a pipe or a device; it is read twice, so give a file");
  }
}

void Complete(const Options& options, std::ostream& warnings) {
  const std::string input = textio::ResolveInputName(options.input);
  RefuseUnreadableTwice(input, options.input);
  textio::OutputSet outputs;
  outputs.AddInput(input, options.input);
  std::string layersPath;
  if (!options.layers.empty()) {
    layersPath = textio::ResolveInputName(options.layers);
    outputs.AddInput(layersPath, options.layers);
  }
  // OUTPUT is checked before anything is read: a wrong one is said at once.
  textio::StagedFile& output = outputs.Add({.name = options.output, .existsHint = ""});
  const LayerFile layers = layersPath.empty() ? LayerFile() : LayerFile(layersPath, options.layers);

  const Survey survey = SurveyDrawing(input, options.input, options.zFrom);
  for (const std::string& warning : survey.warnings) {
    warnings << "dxfcomplete: warning: " << warning << "\n";
  }
  DxfWriter dxf(output, survey.lineFeedOnly);
  WriteHeader(dxf, survey, options.scale);
  WriteTables(dxf, survey, layers, warnings);
  WriteBlocks(dxf, survey);
  WriteEntities(input, options.input, survey, dxf, warnings);
  outputs.Commit();
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  return cli::ReportFailures("dxfcomplete", err, [&] {
    Options options;
    if (const std::optional<int> status = ParseOptions(arguments, options, out, err)) {
      return *status;
    }
    Complete(options, err);
    return 0;
  });
}

}  // namespace dxfcomplete
