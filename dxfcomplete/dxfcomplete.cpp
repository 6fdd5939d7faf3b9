// The flow of dxfcomplete, phase by phase.
#include "dxfcomplete/dxfcomplete.h"

#include <filesystem>
#include <new>

#include "dxfcomplete/blocks.h"
#include "dxfcomplete/dxf_writer.h"
#include "dxfcomplete/entity_copy.h"
#include "dxfcomplete/layer_file.h"
#include "dxfcomplete/options.h"
#include "dxfcomplete/output_file.h"
#include "dxfcomplete/survey.h"
#include "dxfcomplete/tables.h"
#include "textio/dos_names.h"
#include "textio/error.h"

namespace dxfcomplete {
namespace {

// The path of an input by the programs' file-name rules; a name that reaches no file says
// which name it was.
std::string FindInput(const std::string& name) {
  try {
    return textio::ResolveFileName(name);
  } catch (const textio::RuntimeError& error) {
    textio::Fail("cannot read " + name + ": " + error.what());
  }
}

// OUTPUT never replaces a file the run reads, whatever the spelling or link.
void RefuseOverwriting(const std::string& output, const std::string& input,
                       const std::string& inputName) {
  if (SameFile(output, input)) {
    textio::Fail("OUTPUT " + output + " is the file " + inputName + " that is read");
  }
}

// Both passes open INPUT anew: a pipe would be empty the second time and a FIFO would wait.
void RefuseUnreadableTwice(const std::string& input, const std::string& inputName) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(input, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    textio::Fail("INPUT " + inputName + " is a pipe or a device; it is read twice, so give a file");
  }
}

void Complete(const Options& options, std::ostream& warnings) {
  const std::string input = FindInput(options.input);
  RefuseUnreadableTwice(input, options.input);
  RefuseOverwriting(options.output, input, options.input);
  LayerFile layers;
  if (!options.layers.empty()) {
    const std::string layersPath = FindInput(options.layers);
    RefuseOverwriting(options.output, layersPath, options.layers);
    layers = LayerFile(layersPath, options.layers);
  }

  const Survey survey = SurveyDrawing(input, options.input, options.zFrom);
  if (!survey.whole) {
    warnings << "dxfcomplete: warning: " << options.input << " ends at line " << survey.lastLine
             << " without the end of its ENTITIES section; completed with the entities it holds";
    if (!survey.dropped.empty()) warnings << "; " << survey.dropped << " left out";
    warnings << "\n";
  }

  OutputFile output(options.output);
  DxfWriter dxf(output, survey.lineFeedOnly);
  WriteHeader(dxf, survey, options.scale);
  WriteTables(dxf, survey, layers, warnings);
  WriteBlocks(dxf, survey);
  WriteEntities(input, options.input, survey, options.zFrom, dxf, warnings);
  output.Commit();
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  try {
    Options options;
    if (const std::optional<int> status = ParseOptions(arguments, options, out, err)) {
      return *status;
    }
    Complete(options, err);
    return 0;
  } catch (const textio::RuntimeError& error) {
    err << "dxfcomplete: " << error.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    // Caught, so the unwinding removes the temporary file beside OUTPUT.
    err << "dxfcomplete: out of memory\n";
    return 1;
  } catch (const std::exception& error) {
    err << "dxfcomplete: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace dxfcomplete
