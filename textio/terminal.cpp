// POSIX terminal, standard streams and signals behind the console's interfaces.
#include "textio/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

namespace textio {
namespace {

constexpr std::size_t kTerminalFlushSize = 8192;
constexpr int kEscapeFollowMs = 30;

// What the signal handlers need to give the terminal back and take it up again, set up before
// any raw mode.
struct termios gSavedMode;  // the terminal as the program found it, for questions
struct termios gRawMode;    // for key waits
volatile std::sig_atomic_t gSavedModeValid = 0;
volatile std::sig_atomic_t gRawActive = 0;
int gKeyboardFd = -1;
int gScreenFd = -1;
volatile std::sig_atomic_t gEndRequestedBySignal = 0;

// Keeps the cursor where it is while the scroll region changes (changing it homes the cursor).
constexpr char kResetScrollRegion[] = "\0337\033[r\0338";
constexpr char kSetScrollRegion[] = "\0337\033[1;24r\0338";

// A process in the background must leave the terminal alone: touching its modes would stop it.
bool InForeground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

void WriteSequence(const char* bytes, std::size_t size) {
  if (gScreenFd < 0 || !InForeground(gScreenFd)) return;
  ssize_t ignored = write(gScreenFd, bytes, size);
  (void)ignored;
}

void GiveBackTerminal() {
  if (gSavedModeValid && InForeground(gKeyboardFd)) {
    tcsetattr(gKeyboardFd, TCSANOW, &gSavedMode);
  }
  WriteSequence(kResetScrollRegion, sizeof kResetScrollRegion - 1);
}

// After a stop the shell has had the terminal; the wait in progress needs its own mode back.
void TakeUpTerminal() {
  if (gSavedModeValid && InForeground(gKeyboardFd)) {
    tcsetattr(gKeyboardFd, TCSANOW, gRawActive ? &gRawMode : &gSavedMode);
  }
  WriteSequence(kSetScrollRegion, sizeof kSetScrollRegion - 1);
}

void OnInterrupt(int) { gBreakRequested = 1; }

// Whoever ends the run from outside (a shutdown, a closed terminal) gets "*Break*" at the next
// step, so the files are flushed and the log kept as for Ctrl+C.
void OnTerminate(int) {
  gEndRequestedBySignal = 1;
  gBreakRequested = 1;
}

void OnFatal(int signal) {
  GiveBackTerminal();
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// A signal the run was started with ignored (nohup, a background job of a script) stays ignored.
void Catch(int signal, void (*handler)(int), int flags) {
  struct sigaction previous = {};
  if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
  Install(signal, handler, flags);
}

void OnSuspend(int) {
  const int savedErrno = errno;
  GiveBackTerminal();
  Install(SIGTSTP, SIG_DFL, 0);
  raise(SIGTSTP);  // held until unblocked below, then the process stops there
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  Install(SIGTSTP, OnSuspend, SA_RESTART);
  TakeUpTerminal();  // an orphaned process does not stop, and no SIGCONT comes
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  TakeUpTerminal();
  errno = savedErrno;
}

bool WaitReadable(int fd, int timeoutMs) {
  struct pollfd entry = {fd, POLLIN, 0};
  while (true) {
    int ready = poll(&entry, 1, timeoutMs);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR || gBreakRequested) return false;
  }
}

class TerminalSink : public ScreenSink {
 public:
  explicit TerminalSink(int fd) : fd_(fd) {
    gScreenFd = fd;
    // The model starts blank; so does the terminal, with rows 1-24 as the scroll region.
    out_ = "\033[2J\033[1;24r\033[H";
  }
  ~TerminalSink() override {
    out_ += kResetScrollRegion;
    Flush();
    gScreenFd = -1;
  }
  void Text(std::string_view bytes, bool echoed) override {
    if (echoed) return;
    for (char c : bytes) {
      unsigned char u = static_cast<unsigned char>(c);
      // A control byte would steer the terminal instead of showing a character.
      out_.push_back(u < 32 || u == 127 ? '?' : c);
    }
    if (out_.size() >= kTerminalFlushSize) Flush();
  }
  void NewLine(bool echoed) override {
    if (!echoed) out_ += "\r\n";
  }
  void RowScrolledOff(const ScreenModel&) override {}
  void MovedCursor(int row, int column) override {
    out_ += "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  }
  void Clearing(const ScreenModel&) override { out_ += "\033[2J\033[H"; }
  void Bell() override { out_ += '\a'; }
  // The shell's prompt comes on a fresh line below everything the program left on the screen,
  // wherever its last cursor move put the cursor.
  void Finish(const ScreenModel& screen) override {
    int row = std::max(screen.LastUsedRow(), screen.CursorRow() - (screen.CursorColumn() == 1));
    if (row < kTextRows) {
      MovedCursor(row + 1, 1);
    } else {
      MovedCursor(kTextRows, 1);
      out_ += "\r\n";
    }
    Flush();
  }
  void Flush() override {
    WriteToDescriptor(fd_, out_);
    out_.clear();
  }

 private:
  int fd_;
  std::string out_;
};

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &cooked_) == 0) {
      gSavedMode = cooked_;
      gRawMode = cooked_;
      gRawMode.c_lflag &= ~(ICANON | ECHO);
      gRawMode.c_cc[VMIN] = 1;
      gRawMode.c_cc[VTIME] = 0;
      gKeyboardFd = fd_;
      gSavedModeValid = 1;
      haveMode_ = true;
    }
  }
  ~TerminalKeyboard() override {
    gSavedModeValid = 0;
    if (haveMode_) tcsetattr(fd_, TCSANOW, &cooked_);
  }

  std::optional<std::string> ReadAnswer() override {
    SetRaw(false);
    // Keys typed ahead during a key wait belong to the line.
    std::string line = pending_;
    pending_.clear();
    char c;
    while (true) {
      ssize_t got = read(fd_, &c, 1);
      if (got < 0 && errno == EINTR) {
        if (gBreakRequested) return std::nullopt;
        continue;
      }
      if (got <= 0) {
        if (line.empty()) return std::nullopt;
        return line;
      }
      if (c == '\n') return line;
      line.push_back(c);
    }
  }

  std::optional<std::string> ReadKey(bool wait) override {
    if (pending_.empty()) {
      SetRaw(true);
      if (!WaitReadable(fd_, wait ? -1 : 0)) {
        SetRaw(false);
        if (gBreakRequested || wait) return std::nullopt;
        return std::string();
      }
      char bytes[64];
      ssize_t got = read(fd_, bytes, sizeof bytes);
      if (got > 0 && bytes[0] == '\033' && got == 1 && WaitReadable(fd_, kEscapeFollowMs)) {
        ssize_t more = read(fd_, bytes + 1, sizeof bytes - 1);
        if (more > 0) got += more;
      }
      SetRaw(false);
      if (got <= 0) return std::nullopt;
      if (bytes[0] == '\033' && got > 1) {
        // A key that sends an escape sequence: code 0 and the sequence's last byte.
        return std::string(1, '\0') + bytes[got - 1];
      }
      pending_.assign(bytes, static_cast<std::size_t>(got));
    }
    std::string key = pending_.substr(0, 1);
    pending_.erase(0, 1);
    return key;
  }

  void DiscardPending() override {
    pending_.clear();
    tcflush(fd_, TCIFLUSH);
  }
  bool EchoesAnswers() const override { return true; }
  bool IsTerminal() const override { return true; }

 private:
  // The mode is named before it is set: a stop in between continues into the new one.
  void SetRaw(bool raw) {
    if (!haveMode_ || raw == raw_) return;
    gRawActive = raw;
    tcsetattr(fd_, TCSANOW, raw ? &gRawMode : &cooked_);
    raw_ = raw;
  }

  int fd_;
  struct termios cooked_ {};
  bool haveMode_ = false;
  bool raw_ = false;
  std::string pending_;
};

class StreamKeyboard : public Keyboard {
 public:
  explicit StreamKeyboard(int fd) : fd_(fd) {}

  std::optional<std::string> ReadAnswer() override {
    std::string line;
    bool any = false;
    while (true) {
      if (pos_ == buffer_.size() && !Fill()) break;
      any = true;
      char c = buffer_[pos_++];
      if (c == '\n') break;
      line.push_back(c);
    }
    if (!any) return std::nullopt;
    // A script written on DOS ends its lines with CR LF; the CR is not part of the answer.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  std::optional<std::string> ReadKey(bool wait) override {
    if (pos_ == buffer_.size()) {
      if (!wait && !WaitReadable(fd_, 0)) return eof_ ? std::nullopt : std::optional(std::string());
      if (!Fill()) return std::nullopt;
    }
    return std::string(1, buffer_[pos_++]);
  }

  void DiscardPending() override {}
  bool EchoesAnswers() const override { return false; }
  bool IsTerminal() const override { return false; }

 private:
  bool Fill() {
    if (eof_) return false;
    buffer_.resize(4096);
    pos_ = 0;
    while (true) {
      ssize_t got = read(fd_, buffer_.data(), buffer_.size());
      if (got < 0 && errno == EINTR) {
        if (gBreakRequested) {
          buffer_.clear();
          return false;
        }
        continue;
      }
      if (got <= 0) {
        eof_ = true;
        buffer_.clear();
        return false;
      }
      buffer_.resize(static_cast<std::size_t>(got));
      return true;
    }
  }

  int fd_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
};

}  // namespace

bool IsTerminal(int fd) { return isatty(fd) == 1; }

std::unique_ptr<ScreenSink> MakeTerminalSink(int fd) { return std::make_unique<TerminalSink>(fd); }

std::unique_ptr<Keyboard> MakeTerminalKeyboard(int fd) {
  return std::make_unique<TerminalKeyboard>(fd);
}

std::unique_ptr<Keyboard> MakeStreamKeyboard(int fd) {
  return std::make_unique<StreamKeyboard>(fd);
}

bool WriteToDescriptor(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;  // a closed screen or log loses its rows; the files still matter
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

void InstallSignalHandlers() {
  // No SA_RESTART: a question or key wait wakes up to end the run.
  Catch(SIGINT, OnInterrupt, 0);
  Catch(SIGTERM, OnTerminate, 0);
  Catch(SIGHUP, OnTerminate, 0);
  // A stop and its continuation leave every wait and write where it was.
  Catch(SIGTSTP, OnSuspend, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  for (int signal : {SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) Install(signal, OnFatal, 0);
  std::signal(SIGPIPE, SIG_IGN);
  // Past a file-size limit a write fails with EFBIG, reported as "Disk full", instead of the
  // process being killed with its files unflushed.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool EndRequestedBySignal() { return gEndRequestedBySignal != 0; }

}  // namespace textio
