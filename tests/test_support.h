// Shared helpers for whole-program tests: a scripted console, a fresh working directory,
// file fixtures and the two independent DXF readers.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textio/console.h"

namespace tarnel_test {

// Answers and keys in the order the program asks for them. Each entry is consumed whole: by a
// question as the typed line, or by a key wait as the key (one byte, or two for a key without a
// character). When the script runs out, input has ended ("Input past end of file").
class ScriptedKeyboard : public textio::Keyboard {
 public:
  explicit ScriptedKeyboard(std::vector<std::string> script);
  std::optional<std::string> ReadAnswer() override;
  std::optional<std::string> ReadKey(bool wait) override;
  void DiscardPending() override {}
  bool EchoesAnswers() const override { return false; }
  bool IsTerminal() const override { return false; }
  std::size_t Remaining() const { return script_.size() - next_; }

 private:
  std::vector<std::string> script_;
  std::size_t next_ = 0;
};

// A console for one in-process run: scripted input, the screen in memory, and what a redirected
// run would print collected in strings: the log (rows as they leave the screen) and stderr
// (warnings, and the error report's copy with the line that names the file and line).
struct ScriptedConsole {
  // What a test does when the screen first shows a text: how it acts between a program's steps.
  struct ScreenHook {
    std::string text;
    std::function<void()> action;
  };
  std::unique_ptr<textio::Console> console;
  std::shared_ptr<std::string> log;  // filled as rows leave the screen, and at the end
  std::shared_ptr<std::string> errors;
  ScriptedKeyboard* keyboard = nullptr;
  std::shared_ptr<std::vector<ScreenHook>> screenHooks;

  // Runs action once, the first time a text written on the screen starts with the given one
  // (say, a program's word before its second pass, so a test can change a file there).
  void WhenScreenShows(std::string text, std::function<void()> action) {
    screenHooks->push_back({std::move(text), std::move(action)});
  }

  textio::Console& operator*() { return *console; }
  textio::Console* operator->() { return console.get(); }
  // The log, and the errors, split into lines (without their LF).
  std::vector<std::string> LogLines() const;
  std::vector<std::string> ErrorLines() const;
};

// printerSetting as TARNEL_PRINTER would hold it; empty means ./printer.txt.
ScriptedConsole MakeScriptedConsole(std::string programName, std::vector<std::string> script,
                                    std::string printerSetting = "");

// Makes a fresh temporary directory the current one; the previous one is restored and the
// directory removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);
// Adds the bytes at the end of the file, as another program writing to it would.
void AppendFileBytes(const std::filesystem::path& path, std::string_view bytes);
// Puts a copy of the file, same bytes but another file, in its place under its name: a change a
// reader can tell only by the file's identity.
void ReplaceWithCopy(const std::filesystem::path& path);
// Writes the lines, each ended with CR LF.
void WriteDosLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The pieces of bytes between separators: a last piece without one is kept, and a final
// separator gives no empty piece after it.
std::vector<std::string> SplitAt(std::string_view bytes, std::string_view separator);
// The bytes split at CR LF (a last line without its end is kept); fails the test on a lone LF,
// naming what the bytes are.
std::vector<std::string> DosLines(std::string_view bytes, std::string_view what);
// DosLines of the file.
std::vector<std::string> ReadDosLines(const std::filesystem::path& path);
// The bytes split at LF, a CR before it dropped: how the test data tree holds its text.
std::vector<std::string> DataLines(std::string_view bytes);
// DataLines of the file.
std::vector<std::string> ReadDataLines(const std::filesystem::path& path);
// ReadDataLines of a file that may be missing; none then.
std::vector<std::string> ReadDataLinesIfPresent(const std::filesystem::path& path);

// A unified-style diff of two line lists; empty when equal. Use as
//   EXPECT_EQ("", LineDiff(expected, actual));
std::string LineDiff(const std::vector<std::string>& expected,
                     const std::vector<std::string>& actual);

// The source tree's tests/data folder.
std::filesystem::path DataDir();
// The names of the folders in dir, sorted: the golden cases of a program.
std::vector<std::string> SubdirectoryNames(const std::filesystem::path& dir);
// The names of everything in dir, sorted; none when dir is missing.
std::vector<std::string> FileNames(const std::filesystem::path& dir);

// A shell command's exit status (-1 when it did not exit) and what it wrote on its stdout.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult RunCommand(const std::string& command);
// The Python interpreter that has ezdxf: Debian's lives in the system interpreter, and a
// python3 found first on PATH may lack it. Empty when none has it.
const std::string& PythonWithEzdxf();

// The message of the run-time error that the action stops with; empty when it returns.
std::string FailureOf(const std::function<void()>& action);
// Reads every line of the named file on channel 1 and closes it again, as a pass does.
void ReadWholeChannel(textio::FileChannels& files, std::string_view name);

// Reads the DXF file with ezdxf and with GDAL's ogrinfo. Fails the test when a reader refuses
// it, when ezdxf's audit reports errors (if audit is set), or when the ENTITIES section does
// not hold exactly entityCounts (type name to count; types not named must be absent). Skips,
// with a message, a reader that is not installed.
void ExpectDxfReadable(const std::filesystem::path& dxf,
                       const std::map<std::string, int>& entityCounts, bool audit = true);

}  // namespace tarnel_test
