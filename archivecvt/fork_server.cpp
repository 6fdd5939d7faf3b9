// A request is a list of strings, each a 32-bit length and its bytes: folder, the three stream
// files, the count of environment settings, the settings, then argv. The server answers with
// the child's pid once it is forked (so that archivecvt itself can kill its process group at a
// timeout) and with its wait status when it ends.
#include "archivecvt/fork_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

// Keeps one process alive that forks a child for each request, and holds the calling side that
// starts it and talks to it. ForkServer::Run starts the server over a socket pair when there is
// none, sends a request, reads the child's pid, waits for its end or the timeout, then reads the
// wait status. ServeForks follows the same order from the other end, so the two must change
// together: two 4-byte answers follow a request, or a single negative one when the fork failed.
// After a broken exchange Run stops the server, and the next Run starts a new one.
extern char** environ;

namespace archivecvt {

namespace {

// A socket may take just part of the data, so the loop goes on from what was written and tries
// again after EINTR.
bool WriteAll(int descriptor, const void* data, std::size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(descriptor, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// False also when the other end closes before size bytes came. A size of 0 succeeds without a
// read, as an empty string needs.
bool ReadAll(int descriptor, void* data, std::size_t size) {
  char* next = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = read(descriptor, next, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    next += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Numbers go in the machine's own byte order, as both ends run on one machine. {"a", "bc"} becomes
// 4 + (4 + 1) + (4 + 2) = 15 bytes.
bool SendStrings(int descriptor, const std::vector<std::string>& strings) {
  std::string message;
  auto put = [&message](std::uint32_t value) {
    message.append(reinterpret_cast<char*>(&value), 4);
  };
  put(static_cast<std::uint32_t>(strings.size()));
  for (const std::string& text : strings) {
    put(static_cast<std::uint32_t>(text.size()));
    message += text;
  }
  return WriteAll(descriptor, message.data(), message.size());
}

// False for a stream that ended between requests as well as for one cut off within a request;
// ServeForks ends its loop on both.
bool ReceiveStrings(int descriptor, std::vector<std::string>& strings) {
  std::uint32_t count = 0;
  if (!ReadAll(descriptor, &count, 4)) return false;
  strings.assign(count, {});
  for (std::string& text : strings) {
    std::uint32_t size = 0;
    if (!ReadAll(descriptor, &size, 4)) return false;
    text.resize(size);
    if (!ReadAll(descriptor, text.data(), size)) return false;
  }
  return true;
}

bool OpenAs(int target, const std::string& name, int flags) {
  const int opened = open(name.c_str(), flags | O_CLOEXEC, 0644);
  if (opened < 0) return false;
  // dup2 leaves close-on-exec off on the target, so a program started by the child still gets the
  // stream, but not the spare descriptor.
  const bool moved = dup2(opened, target) == target;
  close(opened);
  return moved;
}

// In the forked child: the run's folder, streams, signals and environment, then the program.
[[noreturn]] void RunRequest(const std::vector<std::string>& request,
                             const std::function<int(const std::vector<std::string>&)>& program) {
  // Set here and in the server, since either process may run first after the fork.
  setpgid(0, 0);
  // The folder is entered first, because relative stream names are resolved against it. Replacing
  // 0 and 1 also takes the server's socket away from the program, whose output would otherwise mix
  // with the answers.
  if (request.size() < 6 || chdir(request[0].c_str()) != 0 || !OpenAs(0, request[1], O_RDONLY) ||
      !OpenAs(1, request[2], O_WRONLY | O_CREAT | O_TRUNC) ||
      !OpenAs(2, request[3], O_WRONLY | O_CREAT | O_TRUNC)) {
    _exit(127);
  }
  // Ignored signals stay ignored across fork, so the server's SIG_IGN has to be undone for the
  // child.
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) ::signal(number, SIG_DFL);
  const std::size_t settings = std::strtoul(request[4].c_str(), nullptr, 10);
  for (std::size_t i = 5; i < 5 + settings && i < request.size(); ++i) {
    // putenv keeps the pointer and makes no copy; request lives until _exit, so the strings stay
    // valid.
    putenv(const_cast<char*>(request[i].c_str()));
  }
  // Skips the five fixed strings, the settings and argv[0]: with one setting, argv[0] is at index
  // 6 and the arguments start at 7.
  const std::vector<std::string> arguments(request.begin() + 6 + settings, request.end());
  const int status = program(arguments);
  // _exit flushes no stream, so output still buffered would be lost without these two calls.
  std::cout.flush();
  std::cerr.flush();
  _exit(status);
}

}  // namespace

int ServeForks(const std::function<int(const std::vector<std::string>&)>& program) {
  // archivecvt ends the children itself; a signal meant for the run must not end the server
  // between two of them.
  for (int number : {SIGINT, SIGHUP, SIGPIPE}) ::signal(number, SIG_IGN);
  std::vector<std::string> request;
  while (ReceiveStrings(0, request)) {
    const pid_t child = fork();
    if (child == 0) RunRequest(request, program);
    // The sign tells the cases apart: a pid is positive, and a failed fork sends its errno
    // negated.
    std::int32_t answer = child < 0 ? -errno : child;
    if (child > 0) setpgid(child, child);  // before archivecvt may signal the group
    if (!WriteAll(1, &answer, 4)) return 1;
    // No child means no wait status; a second answer here would be read as the pid of the next
    // request.
    if (child < 0) continue;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    answer = status;
    if (!WriteAll(1, &answer, 4)) return 1;
  }
  return 0;
}

ForkServer::~ForkServer() { Stop(); }

bool ForkServer::Start(std::string& error) {
  int ends[2];
  // Close-on-exec keeps this pair out of servers started for other workers. A copy of ends[0] held
  // there would keep this server from seeing the end of its requests.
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
  // A spawned process inherits the calling thread's signal mask, so it is emptied here.
  posix_spawnattr_setsigmask(&attributes, &none);
  // Group 0 gives the server a group of its own, which a signal sent to archivecvt's group does
  // not reach.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  char* argv[] = {path_.data(), nullptr};
  pid_t pid = -1;
  const int status = posix_spawn(&pid, path_.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // With this copy left open, a read from a server that died would wait forever instead of finding
  // the end of the stream.
  close(ends[1]);
  if (status != 0) {
    close(ends[0]);
    error = "cannot start " + path_ + ": " + std::strerror(status);
    return false;
  }
  socket_ = ends[0];
  pid_ = pid;
  return true;
}

// Does nothing without a running server, so the destructor may follow an earlier Stop. The socket
// must be closed before waitpid, or the server would go on waiting for a request and this call for
// the server.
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
  std::vector<std::string> request = {run.folder, run.stdinName, run.stdoutName, run.stderrName,
                                      std::to_string(run.setEnvironment.size())};
  request.insert(request.end(), run.setEnvironment.begin(), run.setEnvironment.end());
  request.insert(request.end(), run.argv.begin(), run.argv.end());
  std::int32_t child = 0;
  if (!SendStrings(socket_, request) || !ReadAll(socket_, &child, 4) || child < 0) {
    // child stays 0 when the exchange broke before an answer; a failed fork with errno 11 arrives
    // as -11 and is reported with the text of error 11.
    result.error = child < 0 ? std::strerror(-child) : "its server ended";
    Stop();
    return result;
  }
  const auto ended = AwaitReadable(socket_, run.timeoutSeconds);
  // Killing the group ends the child, so the server's waitpid returns and the status read below
  // does not wait for a hung run.
  if (!ended) kill(-child, SIGKILL);
  std::int32_t status = 0;
  if (!ReadAll(socket_, &status, 4)) {
    // The server is gone but its child may still be running, with nobody else left to end it.
    kill(-child, SIGKILL);
    result.error = "its server ended";
    Stop();
    return result;
  }
  kill(-child, SIGKILL);  // whatever the run left in its group goes with it
  return ResultOf(ended, status);
}

}  // namespace archivecvt
