// The server forks before it reads the next request and waits for each child in turn: one
// client (one archivecvt worker) runs one program at a time, and a child that is waited for
// at once leaves nothing behind.
#include "textio/fork_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "textio/terminal.h"

namespace textio {

namespace {

// More than any command line the kernel passes on: a request beyond it is not from a client.
constexpr std::uint32_t kMostBytes = 16u << 20;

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

void Put(std::string& message, std::uint32_t value) {
  message.append(reinterpret_cast<const char*>(&value), sizeof value);
}

enum class Got { kEnd, kStrings, kMalformed };

// A string list as EncodeForkRequest writes it, bounded so that a stray input (a person at the
// terminal, say) cannot make the server allocate without end.
Got ReceiveStrings(int descriptor, std::vector<std::string>& strings) {
  std::uint32_t count = 0;
  if (!ReadAll(descriptor, &count, sizeof count)) return Got::kEnd;
  if (count > kMostBytes / sizeof count) return Got::kMalformed;
  strings.clear();
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    if (!ReadAll(descriptor, &size, sizeof size) || size > kMostBytes - total) {
      return Got::kMalformed;
    }
    total += size;
    std::string& text = strings.emplace_back(size, '\0');
    if (!ReadAll(descriptor, text.data(), size)) return Got::kMalformed;
  }
  return Got::kStrings;
}

bool Decode(std::vector<std::string> strings, ForkRequest& request) {
  if (strings.size() < 6) return false;
  char* end = nullptr;
  const unsigned long settings = std::strtoul(strings[4].c_str(), &end, 10);
  if (end == strings[4].c_str() || *end != '\0' || settings > strings.size() - 6) return false;
  request.folder = std::move(strings[0]);
  request.stdinName = std::move(strings[1]);
  request.stdoutName = std::move(strings[2]);
  request.stderrName = std::move(strings[3]);
  request.environment.assign(strings.begin() + 5, strings.begin() + 5 + settings);
  request.argv.assign(strings.begin() + 5 + settings, strings.end());
  return true;
}

bool OpenAs(int target, const std::string& name, int flags) {
  const int opened = open(name.c_str(), flags | O_CLOEXEC, 0644);
  if (opened < 0) return false;
  const bool moved = dup2(opened, target) == target;
  close(opened);
  return moved;
}

// In the forked child: the run's group, folder, streams, signals and environment, then the
// program.
[[noreturn]] void RunRequest(ForkRequest& request,
                             const std::function<int(const std::vector<std::string>&)>& program) {
  setpgid(0, 0);
  if (chdir(request.folder.c_str()) != 0 || !OpenAs(0, request.stdinName, O_RDONLY) ||
      !OpenAs(1, request.stdoutName, O_WRONLY | O_CREAT | O_TRUNC) ||
      !OpenAs(2, request.stderrName, O_WRONLY | O_CREAT | O_TRUNC)) {
    _exit(127);
  }
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) ::signal(number, SIG_DFL);
  // putenv keeps the string itself: request lives until _exit.
  for (std::string& setting : request.environment) putenv(setting.data());
  const std::vector<std::string> arguments(
      request.argv.begin() + std::min<std::size_t>(1, request.argv.size()), request.argv.end());
  const int status = program(arguments);
  std::cout.flush();
  std::cerr.flush();
  _exit(status);
}

}  // namespace

std::string EncodeForkRequest(const ForkRequest& request) {
  std::vector<const std::string*> strings = {&request.folder, &request.stdinName,
                                             &request.stdoutName, &request.stderrName};
  const std::string settings = std::to_string(request.environment.size());
  strings.push_back(&settings);
  for (const std::string& text : request.environment) strings.push_back(&text);
  for (const std::string& text : request.argv) strings.push_back(&text);
  std::string message;
  Put(message, static_cast<std::uint32_t>(strings.size()));
  for (const std::string* text : strings) {
    Put(message, static_cast<std::uint32_t>(text->size()));
    message += *text;
  }
  return message;
}

bool SendForkRequest(int descriptor, const ForkRequest& request) {
  const std::string message = EncodeForkRequest(request);
  return WriteToDescriptor(descriptor, message);
}

bool ReceiveForkAnswer(int descriptor, std::int32_t& answer) {
  return ReadAll(descriptor, &answer, sizeof answer);
}

int ServeForks(const std::function<int(const std::vector<std::string>&)>& program) {
  // The client ends the children itself; a signal meant for the run must not end the server
  // between two of them.
  for (int number : {SIGINT, SIGHUP, SIGPIPE}) ::signal(number, SIG_IGN);
  std::vector<std::string> strings;
  for (Got got; (got = ReceiveStrings(0, strings)) != Got::kEnd;) {
    ForkRequest request;
    if (got == Got::kMalformed || !Decode(std::move(strings), request)) return 1;
    const pid_t child = fork();
    if (child == 0) RunRequest(request, program);
    std::int32_t answer = child < 0 ? -errno : child;
    if (child > 0) setpgid(child, child);  // before the client may signal the group
    if (!WriteToDescriptor(1, {reinterpret_cast<const char*>(&answer), sizeof answer})) return 1;
    if (child < 0) continue;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    answer = status;
    if (!WriteToDescriptor(1, {reinterpret_cast<const char*>(&answer), sizeof answer})) return 1;
  }
  return 0;
}

}  // namespace textio
