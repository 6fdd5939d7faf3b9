// A process that pays a program's start-up once and then forks a child per run: for
// pointexport, whose 114 GDAL libraries cost more to start than a sample job costs to convert.
// Each run is still a process of its own in a process group of its own, so a crash or a hang
// spoils that run alone; the server itself only forks and waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archivecvt/system_processes.h"

namespace archivecvt {

// The server's side, its whole main: reads run requests from standard input until it ends, and
// for each forks a child that enters run.folder, takes its standard streams from the run's
// files and its environment settings, and ends with the status of program(run.argv), argv[0]
// left out. Returns the server's exit status.
int ServeForks(const std::function<int(const std::vector<std::string>&)>& program);

// archivecvt's side: one server, started on first use and again after it ended, for one worker
// thread at a time.
class ForkServer {
 public:
  explicit ForkServer(std::string serverPath) : path_(std::move(serverPath)) {}
  ~ForkServer();
  ForkServer(const ForkServer&) = delete;
  ForkServer& operator=(const ForkServer&) = delete;

  // As RunChild does, run.argv[0] being only the program's name in messages. A server that
  // cannot start, or ends during the run, is kNotStarted with the reason.
  ChildResult Run(const ChildRun& run);
  // Ends the server and waits for it, so its children's CPU time counts as this process's
  // children's.
  void Stop();

 private:
  bool Start(std::string& error);

  std::string path_;
  int socket_ = -1;
  int pid_ = -1;
};

}  // namespace archivecvt
