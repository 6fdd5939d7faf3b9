// POSIX processes: posix_spawn (safe beside the worker threads), a pidfd to wait with a timeout
// and a stop signal at once, and a self-pipe through which signals reach every waiting worker.
#include "archivecvt/system_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace archivecvt {

namespace {

volatile sig_atomic_t stopSignal = 0;
int stopPipe[2] = {-1, -1};

void NoteStop(int signal) {
  if (stopSignal == 0) stopSignal = signal;
  const int saved = errno;
  const char byte = 1;
  // The pipe is never read: once written, every poll on it sees it readable.
  [[maybe_unused]] ssize_t ignored = write(stopPipe[1], &byte, 1);
  errno = saved;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> Environment(const std::vector<std::string>& set) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const std::string& setting : set) {
      replaced |= text.compare(0, setting.find('=') + 1, setting, 0, setting.find('=') + 1) == 0;
    }
    if (!replaced) result.push_back(text);
  }
  result.insert(result.end(), set.begin(), set.end());
  return result;
}

// Starts argv[0] in a process group of its own with no signal blocked, its standard streams as
// actions set them; with defaultStops, the signals that stop a run (and SIGPIPE, SIGQUIT) take
// their default action in it, whatever this process does with them. The pid, or -1 with
// posix_spawn's error number in failure.
pid_t StartProcess(std::vector<std::string> argv, std::vector<std::string> environment,
                   posix_spawn_file_actions_t& actions, bool defaultStops, int& failure) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK;
  if (defaultStops) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    flags |= POSIX_SPAWN_SETSIGDEF;
  }
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, flags);
  pid_t pid = -1;
  failure = posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, Pointers(argv).data(),
                        Pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return failure == 0 ? pid : -1;
}

// Starts the child; its pid, or -1 with the reason in error.
pid_t Spawn(const ChildRun& run, std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, run.stdinName.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, run.stdoutName.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, run.stderrName.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int failure = 0;
  const pid_t pid = StartProcess(run.argv, Environment(run.setEnvironment), actions, true, failure);
  if (pid < 0) error = run.argv[0] + ": " + std::strerror(failure);
  return pid;
}

// Waits until the child ends, the time is up or a stop signal came; true when it ended.
bool AwaitEnd(pid_t pid, double seconds) {
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (handle >= 0) {
    const bool ended = AwaitReadable(handle, seconds);
    close(handle);
    return ended;
  }
  // Without a pidfd (an old kernel) the wait looks again every 10 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline && stopSignal == 0) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      return true;
    }
    poll(nullptr, 0, 10);
  }
  return false;
}

}  // namespace

bool AwaitReadable(int descriptor, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || stopSignal != 0) return false;
    pollfd watched[2] = {{descriptor, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    if (poll(watched, 2, static_cast<int>(std::min<long long>(left.count(), 1000))) > 0 &&
        (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      return true;
    }
  }
}

ChildResult ResultOf(bool ended, int status) {
  ChildResult result;
  if (!ended) {
    result.end = stopSignal != 0 ? ChildResult::End::kStopped : ChildResult::End::kTimedOut;
  } else if (WIFSIGNALED(status)) {
    result.end = ChildResult::End::kSignalled;
    result.code = WTERMSIG(status);
  } else {
    result.code = WEXITSTATUS(status);
  }
  return result;
}

ChildResult RunChild(const ChildRun& run) {
  ChildResult result;
  if (stopSignal != 0) {
    result.end = ChildResult::End::kStopped;
    return result;
  }
  const pid_t pid = Spawn(run, result.error);
  if (pid < 0) {
    result.end = ChildResult::End::kNotStarted;
    return result;
  }
  return *EndRun(pid, AwaitEnd(pid, run.timeoutSeconds), [pid](int& status) {
    status = WaitFor(pid);
    return true;
  });
}

std::optional<ChildResult> EndRun(int group, bool ended,
                                  const std::function<bool(int& status)>& collect) {
  if (!ended) KillGroup(group);
  int status = 0;
  const bool collected = collect(status);
  // Whatever the child left running in its group goes with it.
  KillGroup(group);
  if (!collected) return std::nullopt;
  return ResultOf(ended, status);
}

void KillGroup(int group) { kill(-group, SIGKILL); }

int WaitFor(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

bool StartServer(const std::vector<std::string>& command, ServerProcess& server,
                 std::string& error) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = std::string("cannot start its server: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  int failure = 0;
  const pid_t pid = StartProcess(command, Environment({}), actions, false, failure);
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    error = "cannot start " + command[0] + ": " + std::strerror(failure);
    return false;
  }
  server = {pid, ends[0]};
  return true;
}

void EndServer(ServerProcess& server) {
  if (server.socket < 0) return;
  close(server.socket);  // the server sees the end of its requests and ends
  server.socket = -1;
  WaitFor(server.pid);
  server.pid = -1;
}

void InstallStopSignals() {
  if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = NoteStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return stopSignal; }

void EndBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  raise(signal);
  _exit(128 + signal);
}

unsigned UsableCpus() {
  cpu_set_t set;
  unsigned cpus = 1;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = static_cast<unsigned>(CPU_COUNT(&set));
  // cgroup v2: "max 100000" or "QUOTA PERIOD" in microseconds.
  std::ifstream quotaFile("/sys/fs/cgroup/cpu.max");
  std::string quota;
  double period = 0;
  if (quotaFile >> quota >> period && quota != "max" && period > 0) {
    const double allowed = std::ceil(std::stod(quota) / period);
    if (allowed >= 1 && allowed < cpus) cpus = static_cast<unsigned>(allowed);
  }
  return std::max(cpus, 1u);
}

std::string ExecutableFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return ".";
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/'));
}

bool IsExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

namespace {
double Seconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

double OwnCpuSeconds() { return Seconds(RUSAGE_SELF); }
double ChildrenCpuSeconds() { return Seconds(RUSAGE_CHILDREN); }

}  // namespace archivecvt
