// The console: written lines with zones and the room check on every output, the question
// convention, key waits, channels with the names they were opened by, and the end of a program.
#include "textio/console.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

#include "textio/dos_names.h"
#include "textio/failure_detail.h"
#include "textio/files.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/printer.h"
#include "textio/terminal.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

// Thrown by EndProgram, caught only by Console::Run.
struct ProgramEnd {};

bool IsAnswerBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool OnlyBlanksFrom(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!IsAnswerBlank(text[i])) return false;
  }
  return true;
}

}  // namespace

// --- Console --------------------------------------------------------------------------------

Console::Console(ConsoleSetup setup)
    : programName_(std::move(setup.programName)),
      keyboard_(std::move(setup.keyboard)),
      sink_(std::move(setup.screenSink)),
      screenIsTerminal_(setup.screenIsTerminal),
      reportCopy_(std::move(setup.reportCopy)),
      screen_(sink_.get()),
      printer_(std::make_unique<Printer>(std::move(setup.printerSetting), files_)),
      files_() {}

Console::~Console() = default;

std::unique_ptr<Console> Console::ForProcess(std::string programName) {
  OpenClosedStandardDescriptors();
  InstallSignalHandlers();
  ConsoleSetup setup;
  setup.programName = std::move(programName);
  bool screenIsTerminal = IsTerminal(1);
  setup.keyboard = IsTerminal(0) ? MakeTerminalKeyboard(0) : MakeStreamKeyboard(0);
  setup.screenSink = screenIsTerminal
                         ? MakeTerminalSink(1)
                         : MakeLogSink([](std::string_view bytes) { WriteToDescriptor(1, bytes); },
                                       /*buffered=*/true);
  setup.screenIsTerminal = screenIsTerminal;
  if (!screenIsTerminal) {
    setup.reportCopy = [](std::string_view bytes) { WriteToDescriptor(2, bytes); };
  }
  if (const char* printer = std::getenv("TARNEL_PRINTER")) setup.printerSetting = printer;
  return std::make_unique<Console>(std::move(setup));
}

namespace {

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
  if (!sink_) return;
  try {
    sink_->Finish(screen_);
    sink_->Flush();
  } catch (...) {
    // The files are closed already; a screen that cannot be shown changes nothing in them.
  }
}

void Console::RaiseBreak() {
  gBreakRequested = 0;
  Fail(kBreak);
}

// --- Screen ---------------------------------------------------------------------------------

void Console::ClearScreen() {
  CheckBreak();
  screen_.Clear();
}

void Console::MoveCursor(int row, int column) {
  CheckBreak();
  screen_.MoveCursor(row, column);
}

void Console::Beep() {
  CheckBreak();
  if (sink_) sink_->Bell();
}

// --- Written lines --------------------------------------------------------------------------

namespace {

constexpr int kLineWidth = 80;  // of the screen and the printer; a file line has no width
constexpr int kZoneWidth = 14;
constexpr int kLastScreenZone = 57;  // a zone starting further right ends the line instead
constexpr std::string_view kZoneBlanks = "              ";
static_assert(kZoneBlanks.size() == kZoneWidth, "the most blanks a zone separator writes");

// The first zone start to the right of the column (a zone start itself moves on).
int NextZone(int column) { return ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1; }

// The three kinds of output channel, each with its column (1 after a line end), its way of
// writing bytes (which moves the column on) and of ending a line, and whether it has a width.
struct ScreenOutput {
  static constexpr bool kHasWidth = true;
  ScreenModel& screen;
  int Column() const { return screen.CursorColumn(); }
  void Write(std::string_view bytes) { screen.Put(bytes, false); }
  void EndLine() { screen.NewLine(false); }
};

struct PrinterOutput {
  static constexpr bool kHasWidth = true;
  Printer& printer;
  int Column() const { return printer.Column(); }
  void Write(std::string_view bytes) { printer.Write(bytes); }
  void EndLine() { printer.EndLine(); }
};

struct FileOutput {
  static constexpr bool kHasWidth = false;
  FileChannels& files;
  int channel;
  int Column() const { return files.Column(channel); }
  void Write(std::string_view bytes) { files.Write(channel, bytes); }
  void EndLine() { files.EndLine(channel); }
};

// One item and its separator by the written-line rules, the same for every output: on an
// output with a width, an item that does not fit the rest of the line starts a new one, and a
// zone beyond the last that fits ends the line instead.
template <class Output>
void WriteItemText(Output output, std::string_view text, Separator separator) {
  if constexpr (Output::kHasWidth) {
    const int column = output.Column();
    if (column != 1 && static_cast<int>(text.size()) > kLineWidth + 1 - column) output.EndLine();
  }
  output.Write(text);
  if (separator == Separator::kZone) {
    const int column = output.Column();
    const int zone = NextZone(column);
    if (Output::kHasWidth && zone > kLastScreenZone) {
      output.EndLine();
    } else {
      output.Write(kZoneBlanks.substr(0, zone - column));
    }
  } else if (separator == Separator::kEnd) {
    output.EndLine();
  }
}

}  // namespace

// Hands the channel's output to write; a file channel's failure names its file.
template <class Write>
void Console::OnOutput(int channel, Write&& write) {
  CheckBreak();
  if (channel == kScreen) {
    write(ScreenOutput{screen_});
  } else if (channel == kPrinter) {
    write(PrinterOutput{*printer_});
  } else {
    WithDetail(
        [&] {
          write(FileOutput{files_, channel});
        },
        [&](const RuntimeError& error) { return WriteFailureDetail(error, channel); });
  }
}

void Console::WriteText(int channel, std::string_view text, Separator separator) {
  OnOutput(channel, [&](auto output) { WriteItemText(output, text, separator); });
}

void Console::WriteItem(int channel, std::string_view text, Separator separator) {
  if (separator == Separator::kEnd) {
    WriteLine(channel, text);
  } else {
    WriteText(channel, text, separator);
  }
}
void Console::WriteItem(int channel, std::int16_t value, Separator separator) {
  WriteText(channel, PrintedNumberText(value), separator);
}
void Console::WriteItem(int channel, std::int32_t value, Separator separator) {
  WriteText(channel, PrintedNumberText(value), separator);
}
void Console::WriteItem(int channel, float value, Separator separator) {
  WriteText(channel, PrintedNumberText(value), separator);
}
void Console::WriteItem(int channel, double value, Separator separator) {
  WriteText(channel, PrintedNumberText(value), separator);
}

void Console::EndLine(int channel) {
  OnOutput(channel, [](auto output) { output.EndLine(); });
}

void Console::WriteLineSlowly(int channel, std::string_view text) {
  WriteText(channel, text, Separator::kEnd);
  if (channel == kPrinter && text == "\f") printer_->EndPage();
}

// --- Questions and keys ---------------------------------------------------------------------

// A typed answer is no file line: a failure after it names no line read before it.
std::string Console::ReadAnswerLine(std::string_view prompt, AskForm form) {
  CheckBreak();
  ForgetLastLine();
  screen_.Put(prompt, false);
  if (form == AskForm::kQuestion) screen_.Put("? ", false);
  if (sink_) sink_->Flush();
  std::optional<std::string> line = keyboard_->ReadAnswer();
  CheckBreak();
  if (!line) Fail(kInputPastEnd);
  bool echoed = keyboard_->EchoesAnswers();
  screen_.Put(*line, echoed);
  screen_.NewLine(echoed);
  return *line;
}

void Console::Reject(bool overflow) {
  if (overflow) WriteLine(kScreen, "Overflow");
  WriteLine(kScreen, "Redo from start");
}

std::string Console::AskText(std::string_view prompt, AskForm form) {
  while (true) {
    std::string line = ReadAnswerLine(prompt, form);
    std::size_t start = 0;
    while (start < line.size() && IsAnswerBlank(line[start])) ++start;
    if (start < line.size() && line[start] == '"') {
      std::size_t close = line.find('"', start + 1);
      if (close == std::string::npos) return line.substr(start + 1);
      if (OnlyBlanksFrom(line, close + 1)) return line.substr(start + 1, close - start - 1);
    } else {
      std::size_t comma = line.find(',', start);
      if (comma == std::string::npos) return TrimRight(std::string_view(line).substr(start));
    }
    Reject(false);
  }
}

namespace {

// The typed number, or nullopt when the line holds more than one number; overflow is set for
// a number that does not fit.
std::optional<double> ScanAnswer(std::string_view line, bool& overflow) {
  ScannedNumber number = ScanNumber(line);
  overflow = number.overflow;
  if (!OnlyBlanksFrom(line, number.end)) return std::nullopt;
  return number.value;
}

}  // namespace

std::int16_t Console::AskInt16(std::string_view prompt, AskForm form) {
  return AskNumber<std::int16_t>(prompt, form, ToInt16);
}

float Console::AskSingle(std::string_view prompt, AskForm form) {
  return AskNumber<float>(prompt, form, ToSingle);
}

double Console::AskDouble(std::string_view prompt, AskForm form) {
  return AskNumber<double>(prompt, form, [](double v) { return v; });
}

template <class T>
T Console::AskNumber(std::string_view prompt, AskForm form, T (*convert)(double)) {
  while (true) {
    std::string line = ReadAnswerLine(prompt, form);
    bool overflow = false;
    std::optional<double> value = ScanAnswer(line, overflow);
    if (value && !overflow) {
      try {
        return convert(*value);
      } catch (const RuntimeError&) {
        overflow = true;
      }
    }
    Reject(overflow && value.has_value());
  }
}

std::string Console::ReadKey() { return NextKey(false); }

std::string Console::WaitKey() { return NextKey(true); }

// A key wait that comes back without a key has met the end of the input.
std::string Console::NextKey(bool wait) {
  CheckBreak();
  ForgetLastLine();
  if (sink_) sink_->Flush();
  std::optional<std::string> key = keyboard_->ReadKey(wait);
  CheckBreak();
  if (!key || (wait && key->empty())) Fail(kInputPastEnd);
  return *key;
}

// --- Failure details ------------------------------------------------------------------------

void Console::RequireRereadable(int channel) {
  if (files_.CanReadAgain(channel)) return;
  RuntimeError error(kSourceReadOnce);
  const std::string* name = ChannelName(channel);
  error.set_detail(FileFailureDetail(kSourceReadOnce, name ? *name : std::string()));
  throw error;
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

// --- File channels --------------------------------------------------------------------------

void Console::OpenChannel(std::string_view name, FileMode mode, int channel) {
  CheckBreak();
  WithDetail([&] { files_.Open(name, mode, channel); },
             [&](const RuntimeError& error) { return FileFailureDetail(error.what(), name); });
  channelNames_[channel] = name;
}

Existence Console::OpenForExistenceTest(std::string_view name, int channel) {
  CheckBreak();
  const Existence found =
      WithDetail([&] { return files_.OpenForExistenceTest(name, channel); },
                 [&](const RuntimeError& error) { return FileFailureDetail(error.what(), name); });
  if (found == Existence::kHoldsData) channelNames_[channel] = name;
  return found;
}

// The lock is held by another run whenever the file itself could be opened for writing: the
// "Permission denied" of a file or folder that may not be written says so in its own words.
void Console::LockFile(std::string_view name) {
  CheckBreak();
  WithDetail([&] { files_.LockFile(name); },
             [&](const RuntimeError& error) { return FileFailureDetail(error.what(), name); });
}

// A failure to write what is buffered names the file; the channel is free either way.
void Console::CloseChannel(int channel) {
  CheckBreak();
  CloseNamedChannel(channel);
}

void Console::CloseNamedChannel(int channel) {
  if (lastRead_.channel() == channel) ForgetLastLine();
  if (channel < 1 || channel > kMaxFileChannel) {
    files_.Close(channel);
    return;
  }
  const std::string name = std::move(channelNames_[channel]);
  channelNames_[channel].clear();
  WithDetail([&] { files_.Close(channel); },
             [&](const RuntimeError& error) {
               return name.empty() ? std::string() : FileFailureDetail(error.what(), name);
             });
}

// A write that fails names the channel's file.
std::string Console::WriteFailureDetail(const RuntimeError& error, int channel) const {
  const std::string* name = ChannelName(channel);
  return name == nullptr ? std::string() : FileFailureDetail(error.what(), *name);
}

void Console::CloseAll() {
  CheckBreak();
  CloseEveryChannel();
}

// One channel at a time, so that a failure names its file. Every channel is closed even when
// one fails, and the first failure is the one reported, as FileChannels::CloseAll has it.
void Console::CloseEveryChannel() {
  try {
    for (int channel = 1; channel <= kMaxFileChannel; ++channel) CloseNamedChannel(channel);
  } catch (...) {
    try {
      files_.CloseAll();
    } catch (...) {
      // A later failure is not the first.
    }
    ForgetLastLine();
    for (std::string& name : channelNames_) name.clear();
    throw;
  }
}

std::string Console::ReadLine(int channel) {
  std::string line;
  ReadLine(channel, line);
  return line;
}

std::int32_t Console::ChannelLength(int channel) {
  CheckBreak();
  return files_.Length(channel);
}

void Console::DeleteFiles(std::string_view pattern) {
  CheckBreak();
  WithDetail([&] { files_.DeleteMatching(pattern); },
             [&](const RuntimeError& error) { return FileFailureDetail(error.what(), pattern); });
}

}  // namespace textio
