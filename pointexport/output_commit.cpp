// A folder of its own, created exclusively, lets GDAL give each file its name (a Shapefile's
// side files follow the main file's) while no file outside it is ever written over.
#include "pointexport/output_commit.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "textio/error.h"
#include "textio/files.h"

namespace pointexport {
namespace fs = std::filesystem;

namespace {

// What a driver may leave beside the file it writes while it works.
constexpr const char* kWorkFiles[] = {"-journal", "-wal", "-shm", "_temp.fgb"};

std::atomic<const std::vector<std::string>*> inProgress{nullptr};
static_assert(std::atomic<const std::vector<std::string>*>::is_always_lock_free);

extern "C" void RemoveAndEnd(int signal) {
  if (const std::vector<std::string>* paths = inProgress.load()) {
    // The folder comes last: rmdir succeeds once the files are gone.
    for (const std::string& path : *paths) {
      if (unlink(path.c_str()) != 0) rmdir(path.c_str());
    }
  }
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);
}

fs::path Target(const std::string& output) {
  std::error_code error;
  if (fs::is_symlink(output, error)) {
    const fs::path linked = fs::weakly_canonical(output, error);
    if (!error) return linked;
  }
  return output;
}

bool SameFile(const fs::path& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// The file's bytes on the disk before the rename that makes it OUTPUT.
void Sync(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && fsync(fd) == 0;
  const int error = errno;
  if (fd >= 0) close(fd);
  if (!synced) {
    textio::Fail("cannot write " + path.filename().string() + ": " +
                 std::string(textio::FileErrorMessage(error)));
  }
}

}  // namespace

OutputCommit::OutputCommit(const std::string& output, const std::vector<std::string>& sides,
                           const std::vector<std::string>& reads, bool overwrite)
    : target_(Target(output)) {
  group_.push_back(target_);
  for (const std::string& side : sides) {
    group_.push_back(target_.parent_path() / fs::path(side).filename());
  }
  for (const fs::path& member : group_) {
    std::error_code error;
    const fs::file_status status = fs::status(member, error);
    if (!fs::exists(status)) continue;
    const bool side = member != target_;
    const std::string name = side ? member.string() : output;
    const std::string what = "OUTPUT " + output + (side ? " would write " + name + ", which" : "");
    if (!fs::is_regular_file(status)) textio::Fail(what + " is not a regular file");
    for (const std::string& read : reads) {
      if (SameFile(member, read)) textio::Fail(what + " is " + read + ", which this run reads");
    }
    if (!overwrite) textio::Fail(name + " exists; --overwrite replaces it");
  }

  std::random_device random;
  const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  for (int attempt = 0; folder_.empty(); ++attempt) {
    std::string name(1, '.');
    name.append(target_.filename().string()).append(".");
    name.append(std::to_string(random() % 1000000)).append(".tmp");
    std::error_code error;
    if (fs::create_directory(folder / name, error)) {
      folder_ = folder / name;
    } else if (error || attempt == 16) {
      textio::Fail("cannot write " + output + ": " +
                   (error ? error.message() : std::string("no free temporary name")));
    }
  }
  for (const fs::path& member : group_) {
    const std::string file = (folder_ / member.filename()).string();
    removable_.push_back(file);
    if (member != target_) continue;
    for (const char* work : kWorkFiles) removable_.push_back(file + work);
  }
  removable_.push_back(folder_.string());
  inProgress.store(&removable_);
}

OutputCommit::~OutputCommit() {
  inProgress.store(nullptr);
  if (committed_) return;
  std::error_code ignored;  // the failure being reported matters more
  fs::remove_all(folder_, ignored);
}

void OutputCommit::Commit() {
  // Side files first: the main file appears last, with the group whole beside it.
  std::vector<fs::path> order(group_.begin() + 1, group_.end());
  order.push_back(group_.front());
  for (const fs::path& member : order) {
    const fs::path written = folder_ / member.filename();
    std::error_code error;
    const fs::file_status old = fs::status(member, error);
    const bool replacing = !error && fs::exists(old);
    if (!fs::exists(written, error)) {
      if (replacing) fs::remove(member, error);  // stale: it would describe the old file
      continue;
    }
    if (replacing) {
      fs::permissions(written, old.permissions(), error);
      Sync(written);
    }
    fs::rename(written, member, error);
    if (error) textio::Fail("cannot write " + member.string() + ": " + error.message());
  }
  committed_ = true;
  inProgress.store(nullptr);
  std::error_code ignored;  // only work files of a driver can remain
  fs::remove_all(folder_, ignored);
}

void RemoveTemporariesOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous = {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction handler = {};
    handler.sa_handler = RemoveAndEnd;
    sigfillset(&handler.sa_mask);
    sigaction(signal, &handler, nullptr);
  }
}

}  // namespace pointexport
