// archivecvt's side of a fork server (textio/fork_server.h): a program that pays its start-up
// once and then forks a child per run, for pointexport (`pointexport --serve`), whose GDAL
// libraries cost more to start than a sample job costs to convert. Each run is still a process
// of its own in a process group of its own, so a crash or a hang spoils that run alone.
#pragma once

#include <string>
#include <vector>

#include "archivecvt/system_processes.h"

namespace archivecvt {

// One server, started on first use and again after it ended, for one worker thread at a time.
class ForkServer {
 public:
  // command: the server's argv, command[0] its path.
  explicit ForkServer(std::vector<std::string> command) : command_(std::move(command)) {}
  ~ForkServer();
  ForkServer(const ForkServer&) = delete;
  ForkServer& operator=(const ForkServer&) = delete;

  // As RunChild does, run.argv[0] being only the program's name in messages: at the timeout,
  // or a stop signal, the run's process group is killed. A server that cannot start, or ends
  // during the run, is kNotStarted with the reason.
  ChildResult Run(const ChildRun& run);
  // Ends the server and waits for it, so its children's CPU time counts as this process's
  // children's.
  void Stop();

 private:
  std::vector<std::string> command_;
  ServerProcess server_;
};

}  // namespace archivecvt
