// The server answers with the child's pid once it is forked, so that archivecvt itself kills
// the run's process group at a timeout: the server only forks and waits.
#include "archivecvt/fork_server_client.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "textio/fork_server.h"

extern char** environ;

namespace archivecvt {

ForkServer::~ForkServer() { Stop(); }

bool ForkServer::Start(std::string& error) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = std::string("cannot start its server: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (std::string& argument : command_) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int status =
      posix_spawn(&pid, command_[0].c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[1]);
  if (status != 0) {
    close(ends[0]);
    error = "cannot start " + command_[0] + ": " + std::strerror(status);
    return false;
  }
  socket_ = ends[0];
  pid_ = pid;
  return true;
}

void ForkServer::Stop() {
  if (socket_ < 0) return;
  close(socket_);  // the server sees the end of its requests and ends
  socket_ = -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

ChildResult ForkServer::Run(const ChildRun& run) {
  ChildResult result;
  result.end = ChildResult::End::kNotStarted;
  if (StopSignal() != 0) {
    result.end = ChildResult::End::kStopped;
    return result;
  }
  if (socket_ < 0 && !Start(result.error)) return result;
  const textio::ForkRequest request{run.folder,     run.stdinName,      run.stdoutName,
                                    run.stderrName, run.setEnvironment, run.argv};
  std::int32_t child = 0;
  if (!textio::SendForkRequest(socket_, request) || !textio::ReceiveForkAnswer(socket_, child) ||
      child < 0) {
    result.error = child < 0 ? std::strerror(-child) : "its server ended";
    Stop();
    return result;
  }
  const auto ended = AwaitReadable(socket_, run.timeoutSeconds);
  if (!ended) kill(-child, SIGKILL);
  std::int32_t status = 0;
  if (!textio::ReceiveForkAnswer(socket_, status)) {
    kill(-child, SIGKILL);
    result.error = "its server ended";
    Stop();
    return result;
  }
  kill(-child, SIGKILL);  // whatever the run left in its group goes with it
  return ResultOf(ended, status);
}

}  // namespace archivecvt
