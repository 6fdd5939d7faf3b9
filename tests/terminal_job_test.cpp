// markcvt's review on a real terminal, run as a job-control shell runs it: stopped by Ctrl+Z and
// continued, or hung up, while it waits for a key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutMs = 10000;

// The program in a process group of its own, the foreground of a fresh terminal, with a small
// shell above it that tells the test when the program stops or ends, and on request takes the
// terminal's modes back for itself and continues the program (or hangs it up).
class TerminalJob {
 public:
  explicit TerminalJob(const std::vector<std::string>& command) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string slave = ptsname(master_);
    int events[2], requests[2];
    if (pipe(events) != 0 || pipe(requests) != 0) return;
    shell_ = fork();
    if (shell_ == 0) {
      close(events[0]);
      close(requests[1]);
      RunShell(slave, command, events[1], requests[0]);
    }
    close(events[1]);
    close(requests[0]);
    events_ = events[0];
    requests_ = requests[1];
  }
  ~TerminalJob() {
    if (shell_ > 0) {
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    for (int fd : {master_, events_, requests_}) {
      if (fd >= 0) close(fd);
    }
  }

  // Reads the screen output until it holds the text (false on timeout); what was read before
  // it is dropped.
  bool ReadUntil(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (true) {
      const std::size_t at = output_.find(text);
      if (at != std::string::npos) {
        output_.erase(0, at + text.size());
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd entry = {master_, POLLIN, 0};
      if (poll(&entry, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(got));
    }
  }
  // The next thing the shell saw: 'S' for a stop, or 'E' and the exit status; 0 on timeout.
  char NextEvent(int* status = nullptr) {
    pollfd entry = {events_, POLLIN, 0};
    char event[2] = {0, 0};
    if (poll(&entry, 1, kTimeoutMs) <= 0 || read(events_, event, 2) != 2) return 0;
    if (status != nullptr) *status = static_cast<unsigned char>(event[1]);
    return event[0];
  }
  void Type(std::string_view keys) { (void)!write(master_, keys.data(), keys.size()); }
  void Continue() { (void)!write(requests_, "C", 1); }
  void Hangup() { (void)!write(requests_, "H", 1); }
  // Waits until the terminal reads whole echoed lines (cooked), as a shell's commands are read,
  // or single silent keys (not cooked); false on timeout.
  bool WaitForMode(bool cooked) {
    for (int waited = 0; waited < kTimeoutMs; waited += 10) {
      termios mode = {};
      tcgetattr(master_, &mode);
      if (((mode.c_lflag & ICANON) && (mode.c_lflag & ECHO)) == cooked) return true;
      usleep(10000);
    }
    return false;
  }
  bool Started() const { return shell_ > 0; }

 private:
  [[noreturn]] static void RunShell(const std::string& slave,
                                    const std::vector<std::string>& command, int events,
                                    int requests) {
    setsid();
    const int terminal = open(slave.c_str(), O_RDWR);  // the session's controlling terminal
    termios own = {};
    tcgetattr(terminal, &own);
    signal(SIGTTOU, SIG_IGN);  // the shell sets its modes while the job has the terminal
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      tcsetpgrp(terminal, getpid());
      signal(SIGTTOU, SIG_DFL);
      for (int fd = 0; fd <= 2; ++fd) dup2(terminal, fd);
      std::vector<char*> arguments;
      for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.data()));
      arguments.push_back(nullptr);
      execv(arguments[0], arguments.data());
      _exit(127);
    }
    setpgid(job, job);
    while (true) {
      int status = 0;
      if (waitpid(job, &status, WUNTRACED) != job) _exit(1);
      if (WIFSTOPPED(status)) {
        (void)!write(events, "S\0", 2);
      } else {
        const char event[2] = {'E', static_cast<char>(WIFEXITED(status) ? WEXITSTATUS(status)
                                                                        : 128 + WTERMSIG(status))};
        (void)!write(events, event, 2);
        _exit(0);
      }
      char request;
      if (read(requests, &request, 1) != 1) _exit(1);
      // As a shell does: its own modes while it reads the command that continues the job.
      tcsetattr(terminal, TCSANOW, &own);
      kill(-job, request == 'H' ? SIGHUP : SIGCONT);
      if (request == 'H') kill(-job, SIGCONT);
    }
  }

  int master_ = -1;
  int events_ = -1;
  int requests_ = -1;
  pid_t shell_ = -1;
  std::string output_;
};

constexpr std::string_view kReviewQuestion = "Do you wish to edit the layer table ? (Y/N)";

class TerminalReview : public ::testing::Test {
 protected:
  TerminalReview() {
    const fs::path examples = tarnel_test::DataDir() / ".." / ".." / "examples";
    for (const char* file : {"falcon.txt", "DC_LAYER"}) fs::copy_file(examples / file, file);
    setenv("TARNEL_PRINTER", "layers.prn", 1);
    job_ = std::make_unique<TerminalJob>(std::vector<std::string>{
        MARKCVT_BINARY, "falcon.txt", "points.dxf", "50", "0.08", "2", "MISC", "1"});
  }
  ~TerminalReview() override { unsetenv("TARNEL_PRINTER"); }
  // Ctrl+Z once the review waits for its key in raw mode: the program stops.
  bool StopInTheKeyWait() {
    if (!job_->Started() || !job_->ReadUntil(kReviewQuestion) || !job_->WaitForMode(false)) {
      return false;
    }
    job_->Type("\x1a");
    return job_->NextEvent() == 'S';
  }
  tarnel_test::TempDir dir_;
  std::unique_ptr<TerminalJob> job_;
};

TEST_F(TerminalReview, CtrlZGivesTheTerminalBackAndContinuingTakesUpTheKeyWait) {
  ASSERT_TRUE(StopInTheKeyWait());
  EXPECT_TRUE(job_->WaitForMode(true));
  EXPECT_TRUE(job_->ReadUntil("\033[r"));  // the whole screen scrolls for the shell
  job_->Continue();
  EXPECT_TRUE(job_->ReadUntil("\033[1;24r"));
  EXPECT_TRUE(job_->WaitForMode(false));
  job_->Type("N");  // a key, as before the stop: no Enter, no echo
  ASSERT_TRUE(job_->ReadUntil("acceptable"));
  job_->Type("Y");
  int status = -1;
  ASSERT_EQ('E', job_->NextEvent(&status));
  EXPECT_EQ(0, status);
  EXPECT_TRUE(fs::exists("POINTS.DXF"));
}

// A hung-up terminal has nobody to press a key: the report ends the run without waiting.
TEST_F(TerminalReview, AHangupIsABreakThatWaitsForNoKey) {
  ASSERT_TRUE(StopInTheKeyWait());
  job_->Hangup();
  int status = -1;
  ASSERT_EQ('E', job_->NextEvent(&status));
  EXPECT_EQ(1, status);
  EXPECT_TRUE(job_->ReadUntil("*Break*"));
  EXPECT_FALSE(job_->ReadUntil("Hit any key"));
}

}  // namespace
