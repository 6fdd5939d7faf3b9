// A GeoPackage's spatial index built beside it while its features are written: the points' boxes
// go through a bounded queue to a second thread, which inserts them into an R*Tree of SQLite's
// own in a scratch database, so that writing the points and building their index take the time
// of the longer of the two, not of both. The GeoPackage then takes the tree by copying its three
// tables (see CopySql): the nodes are SQLite's own format, the same bytes its R*Tree module would
// have written inserting the same boxes in the same order into the GeoPackage.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pointexport {

// SQLite counts every allocation of the process under one lock (its memory statistics), which
// the writer and the tree's thread would take in turn for each of their many small allocations:
// turned off, as it can only be before SQLite starts, so before PROJ or GDAL opens a database.
// Later calls, SQLite running, change nothing.
void PrepareSqliteForThreads();

// SQL's literal of a text ('it''s'), and its quoted name of a table or trigger ("a""b").
std::string SqlText(const std::string& text);
std::string SqlName(const std::string& name);

class SideRtree {
 public:
  // Creates the scratch database at path (a file, so that memory stays flat however many points
  // come; a signal removes it) with the GeoPackage's page size, which sets the size of a node.
  // A failure is a run-time error.
  SideRtree(std::string path, int pageSize);
  ~SideRtree();  // stops the thread and removes the file
  SideRtree(const SideRtree&) = delete;
  SideRtree& operator=(const SideRtree&) = delete;

  // A point's box, by its feature id; waits while the queue is full. A failure of the thread is
  // a run-time error here or at Finish.
  void Add(std::int64_t id, double x, double y);
  // Waits for every box to be in the tree and closes the database, ready to be attached.
  void Finish();

  const std::string& Path() const { return path_; }
  // The statements, run on the GeoPackage's connection with the scratch database attached as
  // schema, that replace the empty tables of the R*Tree table named rtree by this tree's.
  static std::vector<std::string> CopySql(const std::string& schema, const std::string& rtree);

 private:
  struct Box {
    std::int64_t id;
    double x, y;
  };
  using Block = std::vector<Box>;
  void Push(Block block);
  void Work();
  void Insert(const Block& block);
  void Close();

  std::string path_;
  int slot_ = -1;  // in the signal's list of temporary files
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  Block filling_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> queue_;  // at most kQueued blocks: the writer waits for the tree
  bool ended_ = false;       // no more blocks come
  std::exception_ptr failure_;
  std::thread worker_;
};

}  // namespace pointexport
