// The console of a Tarnel program: the 25x80 screen (see screen.h), questions and keys (the
// Keyboard, keyboard.h), numbered file channels, the printer and the end of the program with its
// error report. Its parts are defined in console.cpp, print_items.cpp, questions.cpp,
// console_channels.cpp and failure_report.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/break_flag.h"
#include "textio/error.h"
#include "textio/files.h"
#include "textio/keyboard.h"
#include "textio/number_text.h"
#include "textio/screen.h"

namespace textio {

// Output channels besides the numbered file channels 1 to kMaxFileChannel.
inline constexpr int kScreen = 0;
inline constexpr int kPrinter = -1;

enum class Separator { kNone, kZone, kEnd };  // what follows an item: nothing, next zone, line end
enum class AskForm { kQuestion, kPlain };     // prompt then "? ", or the prompt alone

class Printer;

struct ConsoleSetup {
  std::string programName;                 // named in the error report
  std::unique_ptr<Keyboard> keyboard;      // required
  std::unique_ptr<ScreenSink> screenSink;  // null: the screen lives in memory only
  bool screenIsTerminal = false;           // with a terminal keyboard: the report waits for a key
  std::string printerSetting;              // TARNEL_PRINTER's value; empty: ./printer.txt
  // A redirected screen: the report's message line goes here too (stderr), LF-ended, and after
  // it the line naming the file and line where the run failed, when the console knows them.
  std::function<void(std::string_view)> reportCopy;
  // Where warnings go (stderr), each LF-ended; none drops them. With a terminal screen they wait
  // for the end of the run, so that none lands inside the screen as it is drawn.
  std::function<void(std::string_view)> warnings;
};

class Console {
 public:
  explicit Console(ConsoleSetup setup);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The process's own terminal (or the log, when stdout is not a terminal), stdin and the
  // printer named by TARNEL_PRINTER; a closed standard descriptor is /dev/null; Ctrl+C, SIGTERM
  // and SIGHUP become "*Break*". Called first, before anything opens a file.
  static std::unique_ptr<Console> ForProcess(std::string programName);

  // Runs a program: a return or EndProgram gives exit status 0; a RuntimeError writes the
  // report "<message> in <program>" (its copy followed by the failure's detail) and gives 1, and so
  // does any other failure, as "Out of memory" for memory and "Internal error" for the rest. Either
  // way every channel is flushed and closed and the screen's last rows reach the log.
  int Run(const std::function<void()>& program);
  // The normal end, from anywhere inside Run.
  [[noreturn]] void EndProgram();

  // --- Screen ---
  void ClearScreen();
  void MoveCursor(int row, int column);  // outside the screen: "Illegal function call"
  void Beep();
  const ScreenModel& Screen() const { return screen_; }

  // --- Output channels: kScreen, kPrinter or an open file channel ---
  // A number is written as its printed number text; on the screen and the printer an item that
  // does not fit the rest of the line starts a new line first.
  void WriteItem(int channel, std::string_view text, Separator separator = Separator::kNone);
  void WriteItem(int channel, std::int16_t value, Separator separator = Separator::kNone);
  void WriteItem(int channel, std::int32_t value, Separator separator = Separator::kNone);
  void WriteItem(int channel, float value, Separator separator = Separator::kNone);
  void WriteItem(int channel, double value, Separator separator = Separator::kNone);
  void WriteItem(int channel, const char* text, Separator separator = Separator::kNone) {
    WriteItem(channel, std::string_view(text), separator);
  }
  void WriteItem(int channel, const std::string& text, Separator separator = Separator::kNone) {
    WriteItem(channel, std::string_view(text), separator);
  }
  template <Arithmetic T>
  void WriteItem(int, T, Separator = Separator::kNone) = delete;
  void EndLine(int channel);
  // One text item ending the line; on the printer a lone form feed also ends the page.
  void WriteLine(int channel, std::string_view text) {
    CheckBreak();
    if (files_.TryWriteLines(channel, {text})) return;
    if (channel == kScreen && screen_.TryPutLine(text)) return;
    WriteLineSlowly(channel, text);
  }
  // WriteLine of each text in turn, in one step where the channel allows: the code line and
  // value line of a DXF group, say.
  void WriteLines(int channel, std::initializer_list<std::string_view> texts) {
    CheckBreak();
    if (files_.TryWriteLines(channel, texts)) return;
    for (std::string_view text : texts) WriteLineSlowly(channel, text);
  }

  // --- Questions and keys ---
  // The question convention: prompt (and "? "), one typed line, the answer checked and the
  // question asked again after "Redo from start" until it fits. End of input is
  // "Input past end of file".
  std::string AskText(std::string_view prompt, AskForm form = AskForm::kQuestion);
  std::int16_t AskInt16(std::string_view prompt, AskForm form = AskForm::kQuestion);
  float AskSingle(std::string_view prompt, AskForm form = AskForm::kQuestion);
  double AskDouble(std::string_view prompt, AskForm form = AskForm::kQuestion);
  std::string ReadKey();  // the empty text when no key is waiting; nothing is shown
  std::string WaitKey();  // sleeps until a key arrives; nothing is shown

  // --- File channels 1 to kMaxFileChannel ---
  // DOS-style names: "\" separates directories, a missing component is matched without regard
  // to case, a drive letter is "Path not found". Writing or appending a file already open on
  // another channel is "File already open", by file identity.
  void OpenChannel(std::string_view name, FileMode mode, int channel);
  // The existence test of a source name; see FileChannels::OpenForExistenceTest.
  Existence OpenForExistenceTest(std::string_view name, int channel);
  // Takes the named file for this run alone; see FileChannels::LockFile.
  void LockFile(std::string_view name);
  void CloseChannel(int channel);
  void CloseAll();
  // The next line: up to a CR (a following LF skipped), or an LF in a file without any CR; NUL
  // bytes dropped, Ctrl+Z ending the file. Reading past the end is "Input past end of file", a
  // line longer than a text may be "String too long". The line is remembered as the last one
  // read, which a failure about a line's content names, until a question, a key or the
  // channel's close comes after it.
  std::string ReadLine(int channel);
  void ReadLine(int channel, std::string& line) {
    const std::string_view view = ReadLineView(channel);
    CopyLine(line, view.data(), view.size());
  }
  // The same line as a view, for readers of many lines that need no copy of their own. It holds
  // until the next line is read on the channel or the channel's close; AtEnd leaves it as it is.
  std::string_view ReadLineView(int channel) {
    CheckBreak();
    std::string_view line;
    // Plain tries: the common case stays inline, and a try costs nothing until it catches.
    try {
      line = files_.ReadLineView(channel);
    } catch (RuntimeError& error) {
      NameFailedRead(error, channel, true);
      throw;
    }
    lastRead_ = LastRead::Of(channel, line);
    return line;
  }
  // ReadLineView unless the channel is at its end (AtEnd), when line is left as it is and the
  // answer is false: the way a reader of many lines goes, one look at the channel a line.
  bool ReadLineViewUnlessAtEnd(int channel, std::string_view& line) {
    CheckBreak();
    std::string_view whole;
    if (!files_.TryReadWholeLine(channel, whole)) {
      if (AtEnd(channel)) return false;
      line = ReadLineView(channel);
      return true;
    }
    lastRead_ = LastRead::Of(channel, whole);
    line = whole;
    return true;
  }
  bool AtEnd(int channel) {
    CheckBreak();
    try {
      return files_.AtEnd(channel);
    } catch (RuntimeError& error) {
      NameFailedRead(error, channel, false);
      throw;
    }
  }
  // The number of the last line read on an input channel (a line that failed to read counts).
  std::int64_t LineNumber(int channel) { return files_.LineNumber(channel); }
  std::int32_t ChannelLength(int channel);
  // For the programs that read their source twice: a file open on the channel that would not
  // read the same when opened again (a pipe, a FIFO or a device, not a regular file) is the
  // run-time error "Source file cannot be read twice". Gives the file as this first reading
  // finds it, which the later ones must find again (RequireUnchanged).
  FileSnapshot RequireRereadable(int channel);
  // The run-time error "Device I/O error", its detail naming the file and saying that it changed
  // since the first reading, unless the file open on the channel and the file its name leads to
  // now are both the file of first (identity, size and modification time). Called at a second
  // opening and at the end of each reading pass, so that a source replaced or rewritten between
  // or during the passes is never read on as if it were the file the run began with.
  void RequireUnchanged(int channel, const FileSnapshot& first);
  // The same for the named source while no channel holds it: before a pass that opens it again.
  void RequireUnchanged(std::string_view name, const FileSnapshot& first);
  // "<program>: NAME:LINE: warning: what" about a line of the file open on the channel; see
  // ConsoleSetup::warnings for where it goes.
  void WarnAt(int channel, std::int64_t line, std::string_view what);
  // Deletes every file that the name's "*" and "?" match; none is "File not found".
  void DeleteFiles(std::string_view pattern);

 private:
  void CheckBreak() {
    if (gBreakRequested) [[unlikely]] {
      RaiseBreak();
    }
  }
  [[noreturn]] void RaiseBreak();
  void WriteText(int channel, std::string_view text, Separator separator);
  // write(output) on the channel's screen, printer or file output, the rules of written lines
  // being the same for all three.
  template <class Write>
  void OnOutput(int channel, Write&& write);
  std::string NextKey(bool wait);
  void WriteLineSlowly(int channel, std::string_view text);
  std::string ReadAnswerLine(std::string_view prompt, AskForm form);
  void Reject(bool overflow);
  template <class T>
  T AskNumber(std::string_view prompt, AskForm form, T (*convert)(double));
  void Report(std::string_view message, std::string_view detail);
  void FinishOutputs();
  [[noreturn]] void FailChanged(std::string_view name);
  // The detail of a failure in flight, as the report's copy shows it under the message.
  std::string FailureDetail(std::string_view message);
  std::string LastLineDetail();
  void NameFailedRead(RuntimeError& error, int channel, bool readingLine) noexcept;
  std::string ReadFailureDetail(const RuntimeError& error, int channel, bool readingLine);
  std::string WriteFailureDetail(const RuntimeError& error, int channel) const;
  void ForgetLastLine() { lastRead_ = {}; }
  const std::string* ChannelName(int channel) const;
  void CloseNamedChannel(int channel);
  void CloseEveryChannel();

  std::string programName_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<ScreenSink> sink_;
  bool screenIsTerminal_;
  std::function<void(std::string_view)> reportCopy_;
  std::function<void(std::string_view)> warnings_;
  std::string heldWarnings_;  // for the end of a run on a terminal screen
  ScreenModel screen_;        // shown on sink_ as it changes
  std::unique_ptr<Printer> printer_;
  FileChannels files_;
  // Each open channel's file as the program named it, for the report's copy.
  std::string channelNames_[kMaxFileChannel + 1];
  // The last line read, while no question, key or close of its channel has come after it: its
  // bytes, and its size with the channel above it, so that each line read costs two stores.
  struct LastRead {
    const char* data = nullptr;
    std::uint64_t sizeAndChannel = 0;  // a line is never longer than 32 bits can count
    static constexpr int kChannelShift = 32;
    static LastRead Of(int channel, std::string_view line) {
      return {line.data(), line.size() | static_cast<std::uint64_t>(channel) << kChannelShift};
    }
    int channel() const { return static_cast<int>(sizeAndChannel >> kChannelShift); }
    std::string_view line() const { return {data, static_cast<std::uint32_t>(sizeAndChannel)}; }
  } lastRead_;
};

}  // namespace textio
