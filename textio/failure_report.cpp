// The end of a run: the normal end, the report "<message> in <program>" of a failure with its
// copy naming the file and line where the run failed, and the outputs flushed either way.
#include <chrono>
#include <new>
#include <thread>
#include <utility>

#include "textio/console.h"
#include "textio/failure_detail.h"
#include "textio/printer.h"
#include "textio/terminal.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

// Thrown by EndProgram, caught only by Console::Run.
struct ProgramEnd {};

// The report's message for the failure being handled: our own run-time error's text, and for
// anything else the system's message for it, so no failure ends the run unreported.
std::string_view FailureMessage() {
  try {
    throw;
  } catch (const RuntimeError& error) {
    return error.what();
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (...) {
    return "Internal error";
  }
}

}  // namespace

int Console::Run(const std::function<void()>& program) {
  int status = 0;
  try {
    program();
  } catch (const ProgramEnd&) {
  } catch (...) {
    status = 1;
    const std::string_view message = FailureMessage();
    Report(message, FailureDetail(message));
  }
  // Files are flushed and closed on every way out; a failure there is still a failure.
  try {
    CloseEveryChannel();
    printer_->Close();
  } catch (...) {
    if (status == 0) {
      const std::string_view message = FailureMessage();
      Report(message, FailureDetail(message));
    }
    status = 1;
  }
  FinishOutputs();
  return status;
}

void Console::EndProgram() { throw ProgramEnd{}; }

// The detail goes to the copy alone: the screen and the log show the report as it has always
// been.
void Console::Report(std::string_view message, std::string_view detail) {
  try {
    if (screen_.CursorColumn() != 1) screen_.NewLine(false);
    std::string line(message);
    if (message != kBreak) line += " in " + programName_;
    screen_.Put(line, false);
    screen_.NewLine(false);
    if (reportCopy_) {
      if (sink_) sink_->Flush();
      std::string copy = line + "\n";
      if (!detail.empty()) copy.append("  ").append(detail).append("\n");
      reportCopy_(copy);
    }
    // A run ended from outside does not wait: its terminal may be gone, or nobody is there.
    if (screenIsTerminal_ && keyboard_->IsTerminal() && !EndRequestedBySignal()) {
      screen_.Put("Hit any key to return to system", false);
      if (sink_) sink_->Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      keyboard_->DiscardPending();
      keyboard_->ReadKey(true);
      gBreakRequested = 0;
      screen_.NewLine(false);
    }
  } catch (...) {
    // The report itself cannot fail the program a second time.
  }
}

void Console::FinishOutputs() {
  try {
    if (sink_) {
      sink_->Finish(screen_);
      sink_->Flush();
    }
  } catch (...) {
    // The files are closed already; a screen that cannot be shown changes nothing in them.
  }
  // The warnings a terminal screen held back, now that the screen is done with the terminal.
  if (!heldWarnings_.empty()) warnings_(std::exchange(heldWarnings_, {}));
}

// --- Failure details ------------------------------------------------------------------------

FileSnapshot Console::RequireRereadable(int channel) {
  if (!files_.CanReadAgain(channel)) {
    RuntimeError error(kSourceReadOnce);
    const std::string* name = ChannelName(channel);
    error.set_detail(FileFailureDetail(kSourceReadOnce, name ? *name : std::string()));
    throw error;
  }
  CheckBreak();
  return files_.Snapshot(channel);
}

const std::string* Console::ChannelName(int channel) const {
  if (channel < 1 || channel > kMaxFileChannel || channelNames_[channel].empty()) return nullptr;
  return &channelNames_[channel];
}

std::string Console::FailureDetail(std::string_view message) {
  try {
    try {
      throw;
    } catch (const RuntimeError& error) {
      if (!error.detail().empty()) return error.detail();
      if (IsAboutLineContent(message)) return LastLineDetail();
    }
  } catch (...) {
    // Anything else than our own error names no file; and the report goes out without a detail
    // it cannot make.
  }
  return {};
}

std::string Console::LastLineDetail() {
  const std::string* name = ChannelName(lastRead_.channel());
  if (name == nullptr) return {};
  return LineDetail(*name, files_.LineNumber(lastRead_.channel()),
                    QuotedLineStart(lastRead_.line()));
}

void Console::NameFailedRead(RuntimeError& error, int channel, bool readingLine) noexcept {
  ForgetLastLine();
  AddDetail(error, [&](const RuntimeError& failure) {
    return ReadFailureDetail(failure, channel, readingLine);
  });
}

// A read that failed: past the end and a line too long name the line they meant; other
// failures name the file alone, as a fault of the system says nothing about a line.
std::string Console::ReadFailureDetail(const RuntimeError& error, int channel, bool readingLine) {
  const std::string* name = ChannelName(channel);
  const std::string_view message = error.what();
  if (name == nullptr || message == kBreak) return {};
  if (readingLine && message == kInputPastEnd) {
    const std::int64_t last = files_.LineNumber(channel);
    return LineDetail(
        *name, last + 1,
        last == 0 ? "the file holds no lines" : "the file ends after line " + std::to_string(last));
  }
  if (readingLine && message == "String too long") {
    return LineDetail(*name, files_.LineNumber(channel),
                      "longer than " + std::to_string(kMaxTextLength) + " bytes");
  }
  if (message == kBadFileMode) return Printable(*name) + ": not open for reading";
  const std::string_view words = FileFailureWords(message, *name);
  return Printable(*name) + ": " + std::string(words.empty() ? "cannot be read" : words);
}

// A write that fails names the channel's file.
std::string Console::WriteFailureDetail(const RuntimeError& error, int channel) const {
  const std::string* name = ChannelName(channel);
  return name == nullptr ? std::string() : FileFailureDetail(error.what(), *name);
}

}  // namespace textio
