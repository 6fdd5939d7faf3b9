// The flow of pointexport: options, tables, points, sink, commit.
#include "pointexport/pointexport.h"

#include <filesystem>
#include <optional>
#include <set>

#include "cli/command.h"
#include "pointexport/gdal_sink.h"
#include "pointexport/landxml_sink.h"
#include "pointexport/options.h"
#include "pointexport/point_source.h"
#include "pointexport/side_rtree.h"
#include "textio/dos_names.h"
#include "textio/error.h"
#include "textio/output_set.h"

namespace pointexport {
namespace {

// Runs one export from arguments to finished file. Run parses the options and hands them to
// ExportFile, which loads the description table, resolves the coordinate system and checks it
// against the format. Only then are the outputs staged, the points streamed from PointSource into
// a sink, and the result committed. Failures are thrown from any depth and become the exit status
// in Run, so the steps before Commit leave an existing OUTPUT alone.
struct Totals {
  std::int64_t written = 0;
  std::int64_t skipped = 0;
  std::set<std::string> layers;
};

// The points of the source into the sink, in file order.
Totals Export(PointSource& source, PointSink& sink, bool skipZeroElevation) {
  Totals totals;
  while (const Feature* feature = source.Next()) {
    // A point left out here does not bring its layer into the totals.
    if (skipZeroElevation && feature->elevation == 0) {
      ++totals.skipped;
      continue;
    }
    totals.layers.insert(feature->layer);
    sink.Add(*feature);
    ++totals.written;
  }
  // Read after the loop, because the source counts its skipped lines only as Next passes them.
  totals.skipped += source.Skipped();
  return totals;
}

// A warning does not end the run or change its exit status.
void Warn(std::ostream& err, const std::string& what) {
  err << "pointexport: warning: " << what << "\n";
}

// What the format cannot say of the system, before anything is written.
void CheckSystem(const Options& options, const SinkSettings& settings, std::ostream& err) {
  const Format format = *options.format;
  if (format == Format::kKml && !settings.crs) {
    textio::Fail("KML holds longitude and latitude; give the points' system with --crs");
  }
  if (format == Format::kCsv && settings.crs) {
    Warn(err, "a CSV file holds no coordinate system; " + options.crs + " is not written");
  }
  if (format == Format::kGeoJson && !settings.crs) {
    Warn(err, options.output +
                  " is not RFC 7946 GeoJSON: without --crs its coordinates are "
                  "the file's own, not longitude and latitude");
  }
  if (options.units && format != Format::kLandXml) Warn(err, "--units is for LandXML only");
  if (format == Format::kLandXml) {
    const LinearUnit unit = LandXmlUnit(settings);  // a system in degrees is refused here
    // With --crs the system decides the unit, and --units may only agree: EPSG:32611 is in metres,
    // so --units foot fails.
    if (options.units && settings.crs && unit != *options.units) {
      textio::Fail(std::string("--units ") + UnitName(*options.units) + " disagrees with " +
                   options.crs + ", whose unit is " + UnitName(unit));
    }
  }
}

// A Shapefile written again without a system must not keep the old .prj, which would describe
// it wrongly: refused when that file is one the run reads, removed once the new files stand.
std::string StalePrj(const Options& options, const SinkSettings& settings,
                     const std::vector<std::string>& reads) {
  // With a system, the .prj is one of the run's own side files and is replaced like the others.
  if (*options.format != Format::kShapefile || settings.crs) return "";
  // Asks for the side files as if there were a system, and relies on the .prj being the last of
  // them.
  std::string prj = SideFiles(Format::kShapefile, options.output, true).back();
  std::error_code error;
  if (!std::filesystem::exists(prj, error)) return "";
  for (const std::string& read : reads) {
    if (std::filesystem::equivalent(prj, read, error)) {
      textio::Fail("OUTPUT " + options.output + " would remove " + prj + ", which is read");
    }
  }
  // The old .prj is part of the output, so removing it needs --overwrite just as replacing a file
  // does.
  if (!options.overwrite)
    textio::Fail("OUTPUT " + prj + " already exists; give --overwrite to replace it");
  return prj;
}

// The order matters: whatever can be refused from the options and tables is refused before a sink
// exists.
void ExportFile(const Options& options, std::ostream& err) {
  const std::string input = textio::ResolveInputName(options.input);
  std::vector<std::string> reads = {input};
  textio::OutputSet outputs;
  outputs.AddInput(input, options.input);
  // Declared before the source, which refers to it, so it is destroyed after it. Left empty, it
  // makes each code its own layer.
  Descriptions descriptions;
  if (!options.dcLayer.empty()) {
    reads.push_back(textio::ResolveInputName(options.dcLayer));
    outputs.AddInput(reads.back(), options.dcLayer);
    descriptions = Descriptions::Load(reads.back(), options.dcLayer);
  }
  SinkSettings settings;
  settings.inputName = options.input;
  if (!options.crs.empty()) {
    settings.crs = ResolveCrs(options.crs);
    CheckGdalTakes(*settings.crs);
  }
  if (options.units) settings.units = *options.units;
  CheckSystem(options, settings, err);

  const Format format = *options.format;
  // Opens INPUT before any output is staged, so an unreadable one fails first.
  PointSource source(input, options.input, descriptions);
  const std::string stalePrj = StalePrj(options, settings, reads);
  const auto stage = [&](const std::string& name) -> textio::StagedFile& {
    return outputs.Add(
        {name, options.overwrite, format == Format::kLandXml, "give --overwrite to replace it"});
  };
  // This reference is used again after the side files are added, so Add must leave earlier entries
  // in place.
  textio::StagedFile& output = stage(options.output);
  for (const std::string& side : SideFiles(format, options.output, settings.crs.has_value())) {
    stage(side);
  }
  // The sink writes to the temporary path; OUTPUT's own name is taken only at the commit.
  settings.path = output.TemporaryPath();
  std::unique_ptr<PointSink> sink = format == Format::kLandXml
                                        ? MakeLandXmlSink(settings, output)
                                        : MakeGdalSink(format, settings, err);
  const Totals totals = Export(source, *sink, options.skipZeroElevation);
  // The set of layers is complete only after the last point, so it is handed over here.
  sink->Finish(totals.layers);
  // Destroys the sink before the commit, so nothing it still holds or writes at its end comes
  // after the files are moved.
  sink.reset();
  outputs.Commit();
  // Waits for the commit, so a failed run keeps the old Shapefile together with its .prj.
  if (!stalePrj.empty()) {
    std::error_code ignored;  // the new files stand; a .prj left over is only named
    if (!std::filesystem::remove(stalePrj, ignored)) Warn(err, "cannot remove the old " + stalePrj);
  }

  err << "pointexport: " << totals.written << " points written, " << totals.skipped << " skipped, "
      << totals.layers.size() << " layers: " << options.output;
  // Without a system the unit is an assumption, so the summary names it and says when it is merely
  // the default.
  if (format == Format::kLandXml && !settings.crs) {
    err << " (in " << UnitName(settings.units)
        << (options.units ? ")" : ", without --crs or --units)");
  }
  err << "\n";
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  PrepareSqliteForThreads();
  Options options;
  // A status here means the run is already over: 0 for the help or version, 2 for misuse.
  if (const std::optional<int> status = ParseOptions(arguments, options, out, err)) return *status;
  return cli::ReportFailures("pointexport", err, [&] {
    ExportFile(options, err);
    return 0;
  });
}

}  // namespace pointexport
