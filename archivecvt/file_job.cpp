// The checksum is taken before any copy, so an unchanged archive costs one read of each file
// and no program run.
#include "archivecvt/file_job.h"

#include "archivecvt/conversion.h"
#include "archivecvt/system_files.h"

namespace archivecvt {

namespace {

std::string Folder(const std::string& relative) {
  const std::size_t slash = relative.rfind('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

bool OutputsPresent(const SourceFile& file, const JobSettings& settings) {
  for (const std::string& extension :
       OutputExtensions(file.kind, !settings.programs->pointexport.empty())) {
    if (!Inspect(settings.dest + "/" + file.relative + extension, false)) return false;
  }
  return true;
}

bool Unchanged(const SourceFile& file, const Row& row, const Row* previous,
               const JobSettings& settings) {
  if (!previous || settings.force || previous->size != row.size || previous->sha256 != row.sha256 ||
      previous->kind != row.kind) {
    return false;
  }
  if (previous->status == "failed") return !settings.retryFailed;
  return previous->status == "converted" && OutputsPresent(file, settings);
}

std::string NotConverted(Kind kind) {
  switch (kind) {
    case Kind::kLayerTable:
      return "a layer reference table: the conversions read it";
    case Kind::kDescriptionTable:
      return "a description table: the conversions read it";
    case Kind::kSettings:
      return "archivecvt's settings for the folder";
    default:
      return "not a Tarnel file (.txf, .txt, .asc)";
  }
}

// The file's size and checksum where they are wanted before any conversion, and for a file to
// convert, why its start refuses it.
void Examine(const SourceFile& file, const Row* previous, const JobSettings& settings, Row& row) {
  CopyResult hash;
  if (!IsConvertible(file.kind)) {
    hash = HashFile(file.path);
  } else if (previous && !settings.force) {
    // To be compared with its row: one read gives the checksum and the start.
    hash = HashFile(file.path, {}, kStartBytes);
    row.reason = CheckStart(file.kind, hash.start);
  } else {
    // A file to convert with no row to compare is hashed as it is copied, once.
    row.reason = CheckStart(file.kind, ReadStart(file.path, kStartBytes));
    if (row.reason.empty()) return;
    hash = HashFile(file.path);
  }
  row.size = hash.size;
  row.sha256 = hash.sha256;
}

// A row that says again what the manifest said is no news.
Outcome Compared(Outcome outcome, const Row* previous) {
  const Row& row = outcome.row;
  if (previous && previous->status == row.status && previous->reason == row.reason &&
      previous->sha256 == row.sha256 && previous->size == row.size && previous->kind == row.kind) {
    outcome.what = Outcome::What::kUnchanged;
    outcome.row = *previous;
  }
  return outcome;
}

}  // namespace

Outcome DoFile(const SourceFile& file, const Row* previous, unsigned worker,
               const JobSettings& settings) {
  Outcome outcome;
  Row& row = outcome.row;
  row.path = file.shown;
  row.kind = file.context ? KindWord(file.kind) : "folder";
  row.status = "skipped";
  if (!file.context) {
    row.status = "failed";
    row.reason = file.skipReason;
    return Compared(outcome, previous);
  }
  if (!file.skipReason.empty()) {
    row.reason = file.skipReason;
    return Compared(outcome, previous);
  }
  try {
    Examine(file, previous, settings, row);
  } catch (const Error& error) {
    row.status = "failed";
    row.reason = error.what();
    return Compared(outcome, previous);
  }
  if (!IsConvertible(file.kind)) row.reason = NotConverted(file.kind);
  if (!row.reason.empty()) return Compared(outcome, previous);
  if (Unchanged(file, row, previous, settings)) {
    outcome.what = Outcome::What::kUnchanged;
    outcome.row = *previous;
    return outcome;
  }
  const std::string folder = Folder(file.relative);
  ConversionRequest request{&file,
                            settings.workFolder + "/w" + std::to_string(worker),
                            folder.empty() ? settings.dest : settings.dest + "/" + folder,
                            EscapePath(folder),
                            settings.programs,
                            settings.timeoutSeconds,
                            settings.pointexportServers != nullptr
                                ? (*settings.pointexportServers)[worker].get()
                                : nullptr};
  Conversion conversion = Convert(request);
  if (conversion.stopped) outcome.what = Outcome::What::kStopped;
  outcome.row = std::move(conversion.row);
  return conversion.stopped || outcome.row.status != "skipped" ? outcome
                                                               : Compared(outcome, previous);
}

}  // namespace archivecvt
