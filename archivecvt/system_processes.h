// Processes and signals as archivecvt uses them: the only place that calls posix_spawn, waitpid,
// kill, socketpair, sigaction and sched_getaffinity.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace archivecvt {

// One program run: argv[0] is the program's path; it starts in folder with standard input from
// the file stdinName and output and errors into the files stdoutName and stderrName (all three
// names inside folder), the environment of this process plus setEnvironment ("NAME=value").
struct ChildRun {
  std::vector<std::string> argv;
  std::string folder;
  std::vector<std::string> setEnvironment;
  std::string stdinName;
  std::string stdoutName;
  std::string stderrName;
  double timeoutSeconds = 60;
};

struct ChildResult {
  enum class End { kExited, kSignalled, kTimedOut, kStopped, kNotStarted } end = End::kExited;
  int code = 0;       // the exit status, or the signal
  std::string error;  // why it did not start
};

// Runs the program in a process group of its own and waits for it. At the timeout, or when a
// stop signal arrives (see InstallStopSignals), the whole group is killed and waited for.
ChildResult RunChild(const ChildRun& run);

// Waits until descriptor is readable (or at its end), the time is up or a stop signal came;
// true when it is readable.
bool AwaitReadable(int descriptor, double seconds);
// The result of a run: ended (its wait status) or not (timed out or stopped).
ChildResult ResultOf(bool ended, int waitStatus);
// The end of a run whose process group is group, once it ended or its time is up (ended false):
// the group killed where it did not end, the run's wait status taken by collect, then whatever
// the run left in its group killed. Nothing where collect could not take the status.
std::optional<ChildResult> EndRun(int group, bool ended,
                                  const std::function<bool(int& status)>& collect);
// Kills every process of the group.
void KillGroup(int group);
// Waits for the child to end; its wait status.
int WaitFor(int pid);

// A server program and the socket it takes requests on (its standard input and output).
struct ServerProcess {
  int pid = -1;
  int socket = -1;  // -1: not running
};
// Starts command (command[0] its path) in a process group of its own, its standard input and
// output one end of a new socket pair, server's socket the other; false with the reason in
// error. Unlike RunChild's programs, a signal this process ignores stays ignored in it.
bool StartServer(const std::vector<std::string>& command, ServerProcess& server,
                 std::string& error);
// Closes the server's socket, so that it ends, and waits for it; nothing when it is not running.
void EndServer(ServerProcess& server);

// SIGINT, SIGTERM and SIGHUP no longer end this process: they are noted, and every RunChild
// then kills its child and returns kStopped.
void InstallStopSignals();
// The stop signal that arrived, or 0.
int StopSignal();
// Ends this process by the signal, as if it had not been caught, so its parent sees why.
[[noreturn]] void EndBySignal(int signal);

// The CPUs this process may use: its affinity mask, bounded by the cgroup's cpu.max quota.
unsigned UsableCpus();
// The folder of this process's executable file.
std::string ExecutableFolder();
bool IsExecutable(const std::string& path);
// Seconds of CPU (user and system) used by this process, and by its waited-for children.
double OwnCpuSeconds();
double ChildrenCpuSeconds();

}  // namespace archivecvt
