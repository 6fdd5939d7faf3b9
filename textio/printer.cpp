// The printer of a POSIX machine, named by TARNEL_PRINTER.
#include "textio/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "textio/dos_names.h"
#include "textio/error.h"
#include "textio/failure_detail.h"
#include "textio/files.h"

extern char** environ;

namespace textio {

namespace {

constexpr std::string_view kDeviceUnavailable = "Device unavailable";

// What posix_spawn starts a print job with, released on every way out.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

}  // namespace

Printer::Printer(std::string setting, const FileChannels& files)
    : setting_(std::move(setting)), files_(files) {}

Printer::~Printer() { Finish(); }

void Printer::Open() {
  if (!setting_.empty() && setting_[0] == '|') {
    StartCommand();
    return;
  }
  const std::string name = setting_.empty() ? std::string("printer.txt") : setting_;
  // The printer, being no numbered channel, names its own file in a failure's detail.
  const auto describe = [&](const RuntimeError& error) {
    return FileFailureDetail(error.what(), name);
  };
  const std::string path = WithDetail([&] { return ResolveFileName(name); }, describe);
  const int fd = WithDetail([&] { return files_.OpenForAppending(path); }, describe);
  if (fd >= 0) out_ = fdopen(fd, "ab");
  if (out_ == nullptr) {
    if (fd >= 0) close(fd);
    RuntimeError error(kDeviceUnavailable);
    AddDetail(error, describe);
    throw error;
  }
}

// The user's own setting names the command; it runs once per page, as a print job. It starts
// as any command would, with every signal at its default: what this program ignores (a closed
// pipe, say) is no business of the job's.
void Printer::StartCommand() {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) Fail(kDeviceUnavailable);
  SpawnSetup setup;
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawn_file_actions_adddup2(&setup.actions, pipeEnds[0], STDIN_FILENO);
  posix_spawnattr_setsigdefault(&setup.attributes, &all);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char shell[] = "sh", option[] = "-c";
  char* arguments[] = {shell, option, setting_.data() + 1, nullptr};
  pid_t child;
  const int result =
      posix_spawn(&child, "/bin/sh", &setup.actions, &setup.attributes, arguments, environ);
  close(pipeEnds[0]);
  if (result != 0) {
    close(pipeEnds[1]);
    Fail(kDeviceUnavailable);
  }
  command_ = child;
  out_ = fdopen(pipeEnds[1], "w");
  if (out_ == nullptr) {
    close(pipeEnds[1]);
    Finish();
    Fail(kDeviceUnavailable);
  }
}

void Printer::Write(std::string_view bytes) {
  if (out_ == nullptr) Open();
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) Fail("Device fault");
  column_ += static_cast<int>(bytes.size());
}

void Printer::EndLine() {
  Write("\r\n");
  column_ = 1;
}

// A finished page reaches the printer at once: the user reads the listing while the program
// waits for the review.
void Printer::EndPage() {
  if (out_ == nullptr) return;
  if (command_ >= 0) {
    Close();
  } else if (std::fflush(out_) != 0) {
    Fail("Device fault");
  }
}

void Printer::Close() {
  if (!Finish()) Fail("Device fault");
}

bool Printer::Finish() {
  bool finished = true;
  if (out_ != nullptr) {
    std::FILE* out = out_;
    out_ = nullptr;
    finished = std::fclose(out) == 0;
  }
  if (command_ >= 0) {
    const pid_t child = command_;
    command_ = -1;
    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    finished = finished && waited == child && status == 0;
  }
  return finished;
}

}  // namespace textio
