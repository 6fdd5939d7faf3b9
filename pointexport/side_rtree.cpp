// SQLite is reached directly because it is where the GeoPackage's index lives: GDAL's driver
// keeps it in an R*Tree table of SQLite's module, and only SQLite writes that table's nodes.
// libsqlite3 is the library GDAL itself links, so this adds no package.
#include "pointexport/side_rtree.h"

#include <sqlite3.h>

#include <filesystem>

#include "textio/error.h"
#include "textio/temporary_files.h"

namespace pointexport {
namespace {

constexpr std::size_t kBlock = 4096;  // boxes handed over at once: one lock per block
constexpr std::size_t kQueued = 8;    // blocks waiting at most: the memory the queue may take
constexpr const char* kTree = "side";

std::string Quoted(const std::string& text, char mark) {
  std::string quoted(1, mark);
  for (char c : text) {
    quoted += c;
    if (c == mark) quoted += c;
  }
  return quoted + mark;
}

void Run(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    textio::Fail("cannot build the spatial index: " + reason);
  }
}

}  // namespace

void PrepareSqliteForThreads() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }

std::string SqlText(const std::string& text) { return Quoted(text, '\''); }
std::string SqlName(const std::string& name) { return Quoted(name, '"'); }

SideRtree::SideRtree(std::string path, int pageSize) : path_(std::move(path)) {
  slot_ = textio::RememberTemporary(path_.c_str());
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    textio::Fail("cannot build the spatial index in " + path_ + ": " + reason);
  }
  try {
    // Scratch: a failed run throws it away, so it needs no journal and no syncing; the cache is
    // capped so that the tree's pages go to the file, not to memory.
    Run(db_, "PRAGMA page_size = " + std::to_string(pageSize) +
                 "; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -1024;"
                 " CREATE VIRTUAL TABLE " +
                 std::string(kTree) + " USING rtree(id, minx, maxx, miny, maxy); BEGIN");
    const char* sql = "INSERT INTO side VALUES (?, ?, ?, ?, ?)";
    if (sqlite3_prepare_v2(db_, sql, -1, &insert_, nullptr) != SQLITE_OK) {
      textio::Fail(std::string("cannot build the spatial index: ") + sqlite3_errmsg(db_));
    }
    filling_.reserve(kBlock);
    worker_ = std::thread([this] { Work(); });
  } catch (...) {
    Close();
    throw;
  }
}

SideRtree::~SideRtree() {
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
      queue_.clear();  // abandoned: the tree is thrown away
    }
    changed_.notify_all();
    worker_.join();
  }
  Close();
}

void SideRtree::Add(std::int64_t id, double x, double y) {
  filling_.push_back({id, x, y});
  if (filling_.size() == kBlock) {
    Push(std::move(filling_));
    filling_.clear();
    filling_.reserve(kBlock);
  }
}

void SideRtree::Push(Block block) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kQueued || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  queue_.push_back(std::move(block));
  lock.unlock();
  changed_.notify_all();
}

void SideRtree::Finish() {
  if (!filling_.empty()) Push(std::move(filling_));
  filling_.clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
  worker_.join();
  if (failure_) std::rethrow_exception(failure_);
  sqlite3_finalize(std::exchange(insert_, nullptr));
  Run(db_, "COMMIT");
  if (sqlite3_close(std::exchange(db_, nullptr)) != SQLITE_OK) {
    textio::Fail("cannot build the spatial index in " + path_);
  }
}

void SideRtree::Work() {
  try {
    for (;;) {
      Block block;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty() || ended_; });
        if (queue_.empty()) return;
        block = std::move(queue_.front());
        queue_.pop_front();
      }
      changed_.notify_all();
      Insert(block);
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::current_exception();
    changed_.notify_all();
  }
}

// The coordinates go as doubles: SQLite's R*Tree rounds each to a 32-bit float outward (a
// minimum down, a maximum up), as it does for GDAL's own insertions.
void SideRtree::Insert(const Block& block) {
  for (const Box& box : block) {
    sqlite3_bind_int64(insert_, 1, box.id);
    sqlite3_bind_double(insert_, 2, box.x);
    sqlite3_bind_double(insert_, 3, box.x);
    sqlite3_bind_double(insert_, 4, box.y);
    sqlite3_bind_double(insert_, 5, box.y);
    const int status = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (status != SQLITE_DONE) {
      textio::Fail(std::string("cannot build the spatial index: ") + sqlite3_errmsg(db_));
    }
  }
}

void SideRtree::Close() {
  sqlite3_finalize(std::exchange(insert_, nullptr));
  sqlite3_close(std::exchange(db_, nullptr));  // nullptr: nothing to do
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  textio::ForgetTemporary(std::exchange(slot_, -1));
}

std::vector<std::string> SideRtree::CopySql(const std::string& schema, const std::string& rtree) {
  std::vector<std::string> sql;
  for (const char* table : {"_node", "_rowid", "_parent"}) {
    const std::string target = SqlName(rtree + table);
    sql.push_back("DELETE FROM " + target);
    sql.push_back("INSERT INTO " + target + " SELECT * FROM " + SqlName(schema) + "." +
                  SqlName(kTree + std::string(table)));
  }
  return sql;
}

}  // namespace pointexport
