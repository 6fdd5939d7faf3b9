// The DOS programs take their tables from the current folder and their names as capitals from
// a command tail, so each conversion works in a folder of its own on fixed capital names: the
// source's own name (blanks, bytes that are not text) never reaches a command line.
#include "archivecvt/conversion.h"

#include <chrono>
#include <limits>
#include <regex>

#include "archivecvt/commit.h"
#include "archivecvt/dxf_count.h"
#include "archivecvt/reason.h"
#include "archivecvt/system_files.h"

namespace archivecvt {

namespace {

// Turns one source file into its outputs by planning a chain of programs and running them in a
// private working folder. PlanOf chooses the steps, the expected outputs and any refusal without
// touching the disk; Prepare copies in the source and tables under the fixed names the plan uses.
// RunSteps then works through the chain until a step fails or a stop arrives. Only after the last
// step succeeds does Finish count the entities and move the outputs into DEST; otherwise
// RemoveOutputs clears what an earlier run left there. Files pass between steps by name alone, so
// the names in a plan must agree.
struct Step {
  std::string name;
  std::string program;
  std::vector<std::string> arguments;
  std::string keys;  // standard input
  std::vector<std::string> environment;
};

// One file to deliver: the name a step gives it in the working folder, and what is added to the
// source's own name in DEST.
struct Output {
  std::string workName;
  std::string extension;
};

// A refused plan still lists its outputs, because RemoveOutputs and OutputExtensions read them
// whether or not any step runs.
struct Plan {
  std::string sourceName;  // the source's name in the working folder
  std::vector<Step> steps;
  std::vector<Output> outputs;
  std::string refusal;  // why it cannot be converted at all
  bool skip = false;    // the refusal makes a skipped row, not a failed one
};

// Adds one step and one output for each format, since each run is given a single output name. The
// plan's sourceName must be set before the call, as it is copied into the arguments.
void AddPointexport(Plan& plan, const SourceFile& file, const Programs& programs) {
  for (const char* output : {"POINTS.GPKG", "POINTS.XML"}) {
    Step step{"pointexport", programs.pointexport, {}, {}, {}};
    if (file.context->descriptionTable) step.arguments = {"--dc-layer", "DC_LAYER"};
    if (!file.context->settings.crs.empty()) {
      step.arguments.insert(step.arguments.end(), {"--crs", file.context->settings.crs});
    }
    step.arguments.insert(step.arguments.end(), {plan.sourceName, output});
    plan.steps.push_back(step);
    // Index 7 is the first letter after "POINTS.", so G gives .gpkg and X gives .xml.
    plan.outputs.push_back({output, std::string(".") + (output[7] == 'G' ? "gpkg" : "xml")});
  }
}

// SOURCE.TXF becomes SHEET.DXF, then WHOLE.DXF; only the last is delivered. A missing layer table
// refuses the sheet, yet the steps are still added, as Convert runs none of them under a refusal.
Plan PlanSheet(const SourceFile& file, const Programs& programs) {
  const Settings& settings = file.context->settings;
  Plan plan{"SOURCE.TXF", {}, {{"WHOLE.DXF", ".dxf"}}, {}, false};
  if (!file.context->layerTable) {
    plan.refusal = "no tnacadla.ndx in its folder or above it (--layers names one for all)";
  }
  plan.steps.push_back(
      {"sheetcvt", programs.sheetcvt, {plan.sourceName, "SHEET.DXF", settings.scale}, {}, {}});
  plan.steps.push_back(
      {"dxfcomplete",
       programs.dxfcomplete,
       {"--layers", "tnacadla.ndx", "--scale", settings.scale, "SHEET.DXF", "WHOLE.DXF"},
       {},
       {}});
  return plan;
}

// POINTS.TXT becomes POINTS.DXF, then WHOLE.DXF. The layers.prn named in the environment is also
// an output, and LayerRefusal reads it when markcvt fails. Unlike a sheet, a point file goes on
// without a layer table, and without pointexport it merely has fewer outputs.
Plan PlanPoints(const SourceFile& file, const Programs& programs) {
  const Settings& settings = file.context->settings;
  Plan plan{"POINTS.TXT", {}, {{"WHOLE.DXF", ".dxf"}, {"layers.prn", ".prn"}}, {}, false};
  // The review taken as the table stands: N checks the names, Y accepts the listing.
  plan.steps.push_back({"markcvt",
                        programs.markcvt,
                        {plan.sourceName, "POINTS.DXF", settings.scale, settings.leroy,
                         settings.digits, settings.defaultLayer, settings.heightMode},
                        "NY",
                        {"TARNEL_PRINTER=layers.prn"}});
  Step complete{"dxfcomplete", programs.dxfcomplete, {}, {}, {}};
  if (file.context->layerTable) complete.arguments = {"--layers", "tnacadla.ndx"};
  complete.arguments.insert(complete.arguments.end(), {"--scale", settings.scale, "--z-from",
                                                       "ELEV", "POINTS.DXF", "WHOLE.DXF"});
  plan.steps.push_back(complete);
  if (!programs.pointexport.empty()) AddPointexport(plan, file, programs);
  return plan;
}

// The first refusal found stands: a missing table or pointexport, then a settings error, then the
// first step whose program is absent. The tests for an empty refusal keep a later cause from
// replacing the reason that skip was set for.
Plan PlanOf(const SourceFile& file, const Programs& programs) {
  Plan plan;
  if (file.kind == Kind::kSheet) plan = PlanSheet(file, programs);
  if (file.kind == Kind::kPoints) plan = PlanPoints(file, programs);
  if (file.kind == Kind::kAsciiPoints) {
    plan.sourceName = "POINTS.ASC";
    if (programs.pointexport.empty()) {
      plan.refusal = "pointexport is not installed: nothing converts an ASCII point file";
      plan.skip = true;
    }
    AddPointexport(plan, file, programs);
  }
  if (plan.refusal.empty() && !file.context->settingsError.empty()) {
    plan.refusal = file.context->settingsError;
  }
  for (const Step& step : plan.steps) {
    if (plan.refusal.empty() && step.program.empty())
      plan.refusal = step.name + " is not installed";
  }
  return plan;
}

// The working folder's files, from the archive: the source and the tables that apply.
NameMap Prepare(const ConversionRequest& request, const Plan& plan, Row& row) {
  const SourceFile& file = *request.file;
  // Copying and hashing are one read, so the row's size and checksum describe the very bytes that
  // are converted.
  const CopyResult copy = HashFile(file.path, request.workFolder + "/" + plan.sourceName);
  row.size = copy.size;
  row.sha256 = copy.sha256;
  // Pairs each working name with the name a user knows, for the failure reasons made in RunSteps.
  NameMap names = {{plan.sourceName, row.path}};
  if (const auto& table = file.context->layerTable) {
    HashFile(table->path, request.workFolder + "/tnacadla.ndx");
    names.push_back({"tnacadla.ndx", table->shown});
  }
  if (const auto& table = file.context->descriptionTable) {
    HashFile(table->path, request.workFolder + "/DC_LAYER");
    names.push_back({"DC_LAYER", table->shown});
  } else if (file.kind == Kind::kPoints) {
    // markcvt needs a description table; an empty one maps no description, as none would.
    WriteNewFile(request.workFolder + "/DC_LAYER", "");
  }
  for (const Output& output : plan.outputs) {
    names.push_back({output.workName, row.path + output.extension + " (being written)"});
  }
  return names;
}

// markcvt's refusal of the table stands on its printer, not on stderr.
std::string LayerRefusal(const std::string& workFolder) {
  const auto status = Inspect(workFolder + "/layers.prn", false);
  if (!status) return {};
  const std::string printed = ReadWhole(workFolder + "/layers.prn");
  const std::size_t at = printed.find("Contains Illegal Character");
  if (at == std::string::npos) return {};
  // Where the message is on the first line, rfind gives npos, and adding 1 wraps it to 0, the
  // start of the text.
  const std::size_t start = printed.rfind('\n', at) + 1;
  std::string line = printed.substr(start, printed.find_first_of("\r\n", at) - start);
  line = std::regex_replace(line, std::regex(" +"), " ");
  // The line holds at least the message, so front() has a character to read. A printed "  A?B
  // Contains Illegal Character" has its blanks squeezed and keeps one leading blank, so no second
  // one is added after the colon.
  return "markcvt refused the layer table:" + (line.front() == ' ' ? line : " " + line);
}

// Runs the steps; the reason of the first that fails, or the empty text.
std::string RunSteps(const ConversionRequest& request, const Plan& plan, const NameMap& names,
                     bool& stopped, std::string& pointexportErrors) {
  for (std::size_t index = 0; index < plan.steps.size(); ++index) {
    const Step& step = plan.steps[index];
    const std::string prefix = "step" + std::to_string(index);
    // Standard input is the review's keys, or nothing: a program that asks must not wait.
    std::string input = "/dev/null";
    if (!step.keys.empty()) {
      // The child opens this name from its working folder, so it stays relative, while the file
      // itself is written by full path.
      input = prefix + ".keys";
      WriteNewFile(request.workFolder + "/" + input, step.keys);
    }
    ChildRun run{{step.program},  request.workFolder, step.environment,      input,
                 prefix + ".out", prefix + ".err",    request.timeoutSeconds};
    run.argv.insert(run.argv.end(), step.arguments.begin(), step.arguments.end());
    const ChildResult result = step.name == "pointexport" && request.pointexportServer != nullptr
                                   ? request.pointexportServer->Run(run)
                                   : RunChild(run);
    // Tested before the exit code, so that a child ended by a stop signal is not recorded as a
    // failed conversion. Convert drops the returned text in that case.
    stopped = result.end == ChildResult::End::kStopped;
    if (stopped) return "stopped";
    const std::string errors = ReadWhole(request.workFolder + "/" + prefix + ".err");
    // Each pointexport step overwrites this, so CountOf sees the messages of the last one.
    if (step.name == "pointexport") pointexportErrors = errors;
    if (result.end == ChildResult::End::kExited && result.code == 0) continue;
    // The printer file explains a refused table better than the exit code does; without that
    // message the general reason below is used.
    if (step.name == "markcvt") {
      if (std::string refusal = LayerRefusal(request.workFolder); !refusal.empty()) return refusal;
    }
    return FailureReason(step.name, result, errors, request.timeoutSeconds, names);
  }
  return {};
}

std::optional<long long> CountOf(const ConversionRequest& request, Kind kind,
                                 const std::string& pointexportErrors) {
  if (kind == Kind::kSheet || kind == Kind::kPoints) {
    // Counted as it is read: a drawing is never held whole, however large.
    DxfCounter counter(kind == Kind::kSheet ? DxfCounter::Counted::kEntities
                                            : DxfCounter::Counted::kInserts);
    ReadPieces(request.workFolder + "/WHOLE.DXF", std::numeric_limits<std::size_t>::max(),
               [&counter](std::string_view piece) { counter.Feed(piece); });
    return counter.Finish();
  }
  std::smatch match;
  // The first match counts: "12 points" gives 12 and "1 point" gives 1. Text without such a phrase
  // leaves the count empty.
  static const std::regex kPoints("([0-9]+) points?");
  if (std::regex_search(pointexportErrors, match, kPoints)) return std::stoll(match[1]);
  return std::nullopt;
}

void RemoveOutputs(const ConversionRequest& request, const Plan& plan) {
  // For jobs/a.txf this is a.txf, and its drawing is a.txf.dxf. A path without a slash gives npos,
  // which wraps to 0 and keeps the whole name.
  const std::string name = request.file->relative.substr(request.file->relative.rfind('/') + 1);
  for (const Output& output : plan.outputs) {
    RemoveFile(request.destFolder + "/" + name + output.extension);
  }
}

void Finish(const ConversionRequest& request, const Plan& plan, Row& row,
            const std::string& pointexportErrors) {
  // Counted before the loop below, which moves WHOLE.DXF out of the working folder.
  row.count = CountOf(request, request.file->kind, pointexportErrors);
  const std::string name = request.file->relative.substr(request.file->relative.rfind('/') + 1);
  MakeFolders(request.destFolder);
  for (const Output& output : plan.outputs) {
    CommitOutput(request.workFolder + "/" + output.workName,
                 request.destFolder + "/" + name + output.extension);
    const std::string shown = EscapePath(name + output.extension);
    row.outputs.push_back(request.destShown.empty() ? shown : request.destShown + "/" + shown);
  }
  row.status = "converted";
}

}  // namespace

std::vector<std::string> OutputExtensions(Kind kind, bool withPointexport) {
  // Nothing is run here. The plan only asks whether a program's name is empty, so these words
  // stand for installed programs, and a default context is enough for the plan to read.
  Programs programs{"sheetcvt", "markcvt", "dxfcomplete", withPointexport ? "pointexport" : "", {}};
  SourceFile file{"", "", "", kind, {}, std::make_shared<FolderContext>()};
  std::vector<std::string> extensions;
  for (const Output& output : PlanOf(file, programs).outputs)
    extensions.push_back(output.extension);
  return extensions;
}

Conversion Convert(const ConversionRequest& request) {
  const auto started = std::chrono::steady_clock::now();
  const SourceFile& file = *request.file;
  Conversion conversion;
  Row& row = conversion.row;
  row.path = file.shown;
  row.kind = KindWord(file.kind);
  const Plan plan = PlanOf(file, *request.programs);
  try {
    EmptyFolder(request.workFolder);
    // Done even for a refused plan, so that its row carries the size and checksum a later run
    // compares.
    const NameMap names = Prepare(request, plan, row);
    std::string pointexportErrors;
    row.reason = plan.refusal.empty()
                     ? RunSteps(request, plan, names, conversion.stopped, pointexportErrors)
                     : plan.refusal;
    // A stop leaves the outputs in DEST alone and the row without a status; the caller keeps the
    // earlier row instead.
    if (conversion.stopped) {
      EmptyFolder(request.workFolder);
      return conversion;
    }
    if (row.reason.empty()) {
      Finish(request, plan, row, pointexportErrors);
    } else {
      row.status = plan.skip ? "skipped" : "failed";
      RemoveOutputs(request, plan);
    }
  } catch (const Error& error) {
    row.status = "failed";
    row.reason = error.what();
    row.outputs.clear();
  }
  EmptyFolder(request.workFolder);
  row.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return conversion;
}

}  // namespace archivecvt
