// The phases of a run: options, DEST and its lock, what an earlier run left, the walk, the
// files side by side, the manifest, the summary.
#include "archivecvt/archivecvt.h"

#include <map>
#include <optional>

#include "archivecvt/commit.h"
#include "archivecvt/file_job.h"
#include "archivecvt/manifest.h"
#include "archivecvt/options.h"
#include "archivecvt/pool.h"
#include "archivecvt/progress.h"
#include "archivecvt/system_files.h"
#include "archivecvt/system_processes.h"
#include "archivecvt/walk.h"
#include "cli/command.h"
#include "textio/terminal.h"

namespace archivecvt {

namespace {

// Converts the files of SOURCE into DEST with a pool of workers and folds the results into what
// earlier runs recorded. Convert settles the paths and takes the lock, and only then reads the old
// rows and clears the working folder, so that two runs into one DEST do not disturb each other.
// The walk fills the list of files; outcomes are matched to it by index and old rows by shown
// path. New rows go to the journal as files finish, and the journal is deleted only once the
// manifest that holds them is in place.
struct Places {
  std::string source;
  std::string dest;
  std::string work;
  std::optional<textio::FileIdentity> destInsideSource;
};

// A folder counts as inside itself. The added slash keeps siblings apart: /data/in2 is not inside
// /data/in, because its first nine characters are compared with "/data/in/".
bool Inside(const std::string& path, const std::string& folder) {
  return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

Places FindPlaces(const Options& options) {
  const auto source = ResolvePath(options.source);
  const auto sourceStatus = source ? Inspect(*source, true) : std::nullopt;
  if (!sourceStatus || sourceStatus->type != EntryType::kFolder) {
    throw Error(options.source + ": no such folder");
  }
  // Refused before DEST is made: nothing may be created where the run would write into SOURCE.
  const auto existing = ResolvePath(options.dest);
  if (existing && Inside(*source, *existing)) {
    cli::Misuse("DEST " + options.dest + " holds SOURCE: its outputs would land in SOURCE");
  }
  MakeFolders(options.dest);
  Places places{*source, *ResolvePath(options.dest), {}, std::nullopt};
  // The check above needs a DEST that already resolves, so the test is repeated on the path found
  // once the folder exists.
  if (Inside(places.source, places.dest)) {
    cli::Misuse("DEST " + options.dest + " holds SOURCE: its outputs would land in SOURCE");
  }
  places.work = places.dest + "/" + kWorkFolderName;
  // Equal paths were refused above, so DEST lies strictly beneath SOURCE here.
  if (Inside(places.dest, places.source))
    places.destInsideSource = Inspect(places.dest, true)->identity;
  return places;
}

// The working folders go; the lock and the journal stay.
void RemoveLeftovers(const Places& places) {
  // The lock is held by this very run, and the journal's new rows are not in the manifest until
  // the run ends, so both must survive.
  for (const std::string& name : ListFolder(places.work)) {
    if (name != "lock" && name != "journal.csv") RemoveTree(places.work + "/" + name);
  }
}

// The rows of the manifest and of the journal a stopped or killed run left; what else that run
// left in the working folder goes.
std::map<std::string, Row> Recover(const Places& places) {
  std::map<std::string, Row> rows;
  for (const std::string& file : {places.dest + "/manifest.csv", places.work + "/journal.csv"}) {
    if (Inspect(file, false)) ParseRows(ReadWhole(file), rows);
  }
  RemoveLeftovers(places);
  return rows;
}

struct ArchiveRun {
  ArchiveRun(const Options& runOptions, std::ostream& output, Places runPlaces)
      : options(runOptions), out(output), places(std::move(runPlaces)) {}

  const Options& options;
  std::ostream& out;
  Places places;
  Programs programs = FindPrograms();
  // Keyed by the file's shown path. ConvertAll hands out pointers into this map, so it must not
  // change while the pool runs.
  std::map<std::string, Row> previous;
  std::vector<SourceFile> files;
  // Parallel to files: outcomes[i] belongs to files[i].
  std::vector<Outcome> outcomes;

  // The exit status: 1 where a file failed.
  int ConvertAll(AppendFile& journal) {
    const unsigned workers = options.jobs != 0 ? options.jobs : UsableCpus();
    std::vector<std::unique_ptr<ForkServer>> servers;
    // One server for each worker, because DoFile picks its server by worker number. Without a
    // server program the list stays empty and pointexport runs as an ordinary child.
    for (unsigned i = 0; i < workers && !programs.pointexportServer.empty(); ++i) {
      servers.push_back(std::make_unique<ForkServer>(programs.pointexportServer));
    }
    JobSettings settings{places.dest,
                         places.work,
                         &programs,
                         options.timeoutSeconds,
                         options.force,
                         options.retryFailed,
                         servers.empty() ? nullptr : &servers};
    // Each slot starts as stopped, so a file the pool never reaches is treated like one that was
    // cut short.
    outcomes.assign(files.size(), Outcome{Outcome::What::kStopped, {}});
    Progress progress(out, textio::IsTerminal(1), files.size());
    std::vector<const Row*> before(files.size(), nullptr);
    for (std::size_t i = 0; i < files.size(); ++i) {
      const auto found = previous.find(files[i].shown);
      if (found != previous.end()) before[i] = &found->second;
    }
    RunPool(
        files.size(), workers,
        [&](std::size_t i, unsigned worker) {
          outcomes[i] = DoFile(files[i], before[i], worker, settings);
        },
        [&](std::size_t i) {
          if (outcomes[i].what == Outcome::What::kStopped) return;
          // An unchanged row came from the manifest or the journal, so writing it again would add
          // nothing.
          if (outcomes[i].what == Outcome::What::kNewRow)
            journal.Append(FormatRow(outcomes[i].row));
          progress.Finished(outcomes[i].row, outcomes[i].what == Outcome::What::kUnchanged);
        },
        [&] { progress.Tick(); }, [] { return StopSignal() != 0; });
    for (auto& server : servers) server->Stop();  // its runs' CPU time then counts as children's
    RemoveLeftovers(places);
    const std::map<std::string, Row> rows = Manifest();
    std::vector<const Row*> failed;
    // Rows carried over count too: an old failure that was not retried still makes the exit status
    // 1.
    for (const auto& [path, row] : rows) {
      if (row.status == "failed") failed.push_back(&row);
    }
    CommitText(places.dest + "/manifest.csv", places.work + "/manifest.tmp", FormatManifest(rows));
    // The manifest must be in place first. A kill between the two steps leaves both files, and
    // Recover reads both.
    RemoveFile(places.work + "/journal.csv");
    progress.Summary(failed, StopSignal());
    return failed.empty() ? 0 : 1;
  }

  // A row for every file of the walk: this run's, or, where a stop came first, the last run's.
  std::map<std::string, Row> Manifest() const {
    std::map<std::string, Row> rows;
    // Only walked files are looked up, so the row of a file gone from SOURCE drops out. A file
    // stopped before it ever had a row gets none.
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string& path = files[i].shown;
      if (outcomes[i].what != Outcome::What::kStopped) {
        rows[path] = outcomes[i].row;
      } else if (const auto found = previous.find(path); found != previous.end()) {
        rows[path] = found->second;
      }
    }
    return rows;
  }
};

int Convert(const Options& options, std::ostream& out, std::ostream& err) {
  ArchiveRun run(options, out, FindPlaces(options));
  // The lock file lives in this folder, so the folder has to exist first.
  MakeFolders(run.places.work);
  FileLock lock(run.places.work + "/lock");
  // This must come before Recover, which would otherwise delete the working folders of a run still
  // going.
  if (!lock.Held()) {
    err << "archivecvt: " << options.dest << ": another archivecvt is converting into it\n";
    return 1;
  }
  run.previous = Recover(run.places);
  WalkRequest request{run.places.source, run.places.destInsideSource, std::nullopt,
                      options.settings};
  if (!options.layers.empty()) {
    const auto table = ResolvePath(options.layers);
    if (!table) throw Error(options.layers + ": no such file");
    request.layersOption = TableFile{*table, options.layers};
  }
  run.files = WalkSource(request);
  AppendFile journal(run.places.work + "/journal.csv");
  return run.ConvertAll(journal);
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  return cli::ReportFailures("archivecvt", err, [&] {
    Options options;
    if (const std::optional<int> status = ParseOptions(arguments, options, out, err)) {
      return *status;
    }
    return Convert(options, out, err);
  });
}

}  // namespace archivecvt
