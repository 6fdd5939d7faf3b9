// Shared helpers for whole-program tests.
#include "tests/test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace tarnel_test {
namespace fs = std::filesystem;

// --- Scripted console -----------------------------------------------------------------------

ScriptedKeyboard::ScriptedKeyboard(std::vector<std::string> script) : script_(std::move(script)) {}

// Hands out one script entry per call. ReadKey draws from the same position, so the script must
// list line answers and keys in the order the program asks for them. Once the script is used up,
// each further call gives nullopt.
std::optional<std::string> ScriptedKeyboard::ReadAnswer() {
  if (next_ == script_.size()) return std::nullopt;
  return script_[next_++];
}

// A key request takes a whole entry, however long, so each key press needs an entry of its own.
// The argument makes no difference.
std::optional<std::string> ScriptedKeyboard::ReadKey(bool) {
  if (next_ == script_.size()) return std::nullopt;
  return script_[next_++];
}

// Splits what has been logged so far, so it can also be called between steps of a run. A last line
// without its newline is still included.
std::vector<std::string> ScriptedConsole::LogLines() const { return SplitAt(*log, "\n"); }

std::vector<std::string> ScriptedConsole::ErrorLines() const { return SplitAt(*errors, "\n"); }

namespace {

// The log sink, with the test's hooks run on the texts written on the screen.
class HookedSink : public textio::ScreenSink {
 public:
  // The hook list is shared with the ScriptedConsole, so hooks added after the console is built
  // are seen here too.
  HookedSink(std::unique_ptr<textio::ScreenSink> log,
             std::shared_ptr<std::vector<ScriptedConsole::ScreenHook>> hooks)
      : log_(std::move(log)), hooks_(std::move(hooks)) {}
  // Hooks run before the text is passed on, so an action finds the log without the text that set
  // it off.
  void Text(std::string_view bytes, bool echoed) override {
    for (ScriptedConsole::ScreenHook& hook : *hooks_) {
      // The action is taken out of the hook before it is called, so it runs once at most, even if
      // it makes the program write the same text again. Only the start of a single write is
      // compared: a hook on "Do you" misses text written as "Do " and then "you". An action must
      // not add hooks, because a growing vector would invalidate this loop.
      if (hook.action && bytes.starts_with(hook.text)) std::exchange(hook.action, nullptr)();
    }
    log_->Text(bytes, echoed);
  }
  void NewLine(bool echoed) override { log_->NewLine(echoed); }
  void RowScrolledOff(const textio::ScreenModel& screen) override { log_->RowScrolledOff(screen); }
  void MovedCursor(int row, int column) override { log_->MovedCursor(row, column); }
  void Clearing(const textio::ScreenModel& screen) override { log_->Clearing(screen); }
  void Bell() override { log_->Bell(); }
  void Finish(const textio::ScreenModel& screen) override { log_->Finish(screen); }
  void Flush() override { log_->Flush(); }

 private:
  std::unique_ptr<textio::ScreenSink> log_;
  std::shared_ptr<std::vector<ScriptedConsole::ScreenHook>> hooks_;
};

}  // namespace

ScriptedConsole MakeScriptedConsole(std::string programName, std::vector<std::string> script,
                                    std::string printerSetting) {
  ScriptedConsole result;
  result.log = std::make_shared<std::string>();
  result.errors = std::make_shared<std::string>();
  result.screenHooks = std::make_shared<std::vector<ScriptedConsole::ScreenHook>>();
  auto keyboard = std::make_unique<ScriptedKeyboard>(std::move(script));
  // Taken before ownership moves into the setup. Moving a unique_ptr leaves the object where it
  // is, so this pointer holds for as long as the keyboard lives.
  result.keyboard = keyboard.get();
  textio::ConsoleSetup setup;
  setup.programName = std::move(programName);
  setup.keyboard = std::move(keyboard);
  // The sink gets its own share of the string, so it does not depend on where the result is moved
  // or on how long it lives.
  std::shared_ptr<std::string> log = result.log;
  setup.screenSink = std::make_unique<HookedSink>(
      textio::MakeLogSink([log](std::string_view bytes) { log->append(bytes); }),
      result.screenHooks);
  std::shared_ptr<std::string> errors = result.errors;
  // Reports and warnings go to one string, so ErrorLines gives them in the order they were
  // written.
  setup.reportCopy = [errors](std::string_view bytes) { errors->append(bytes); };
  setup.warnings = [errors](std::string_view bytes) { errors->append(bytes); };
  setup.printerSetting = std::move(printerSetting);
  result.console = std::make_unique<textio::Console>(std::move(setup));
  return result;
}

// --- Temporary directory --------------------------------------------------------------------

TempDir::TempDir() : previous_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "tarnel-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, which is why the pattern is a modifiable string; afterwards
  // it holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  // The current directory belongs to the whole process: relative names in the test, and the
  // commands it starts, resolve here until the destructor goes back.
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Leaves the directory before deleting it. Both calls take an error code, since a destructor
  // must not throw.
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

// --- Files ----------------------------------------------------------------------------------

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The failure is recorded but does not stop the test; the caller goes on with an empty string.
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return "";
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void AppendFileBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts a different file with the same bytes under the old name. The copy is made in the same
// folder so that the rename stays within one file system and replaces the original in one step.
void ReplaceWithCopy(const fs::path& path) {
  fs::path copy = path;
  copy += ".copy";
  fs::copy_file(path, copy);
  fs::rename(copy, path);
}

void WriteDosLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteFileBytes(path, bytes);
}

// The separator works as a terminator: "a\nb\n" gives "a" and "b" with no empty piece at the end,
// while "a\n\n" gives "a" and "". Empty input gives no pieces. The separator must not be empty, or
// the loop would never advance.
std::vector<std::string> SplitAt(std::string_view bytes, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find(separator, start);
    if (end == std::string_view::npos) end = bytes.size();
    pieces.emplace_back(bytes.substr(start, end - start));
    start = end + separator.size();
  }
  return pieces;
}

// Only CR LF ends a line here, so an LF still inside a piece had no CR before it and fails the
// test.
std::vector<std::string> DosLines(std::string_view bytes, std::string_view what) {
  std::vector<std::string> lines = SplitAt(bytes, "\r\n");
  for (const std::string& line : lines) {
    if (line.find('\n') != std::string::npos) ADD_FAILURE() << "lone LF in " << what;
  }
  return lines;
}

std::vector<std::string> ReadDosLines(const fs::path& path) {
  return DosLines(ReadFileBytes(path), path.string());
}

// Accepts LF and CR LF endings alike by dropping one CR from the end of each line.
std::vector<std::string> DataLines(std::string_view bytes) {
  std::vector<std::string> lines = SplitAt(bytes, "\n");
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

std::vector<std::string> ReadDataLines(const fs::path& path) {
  return DataLines(ReadFileBytes(path));
}

// Checks first because ReadFileBytes would record a test failure for a missing file.
std::vector<std::string> ReadDataLinesIfPresent(const fs::path& path) {
  return fs::exists(path) ? ReadDataLines(path) : std::vector<std::string>();
}

fs::path DataDir() { return fs::path(TARNEL_SOURCE_DIR) / "tests" / "data"; }

std::vector<std::string> SubdirectoryNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  // A missing folder counts as empty, whereas SubdirectoryNames throws for one.
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Gives the message of a RuntimeError, or "" when the action finishes. Other exceptions pass
// through to the caller.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const textio::RuntimeError& error) {
    return error.what();
  }
  return "";
}

// --- Diff -----------------------------------------------------------------------------------

std::string LineDiff(const std::vector<std::string>& expected,
                     const std::vector<std::string>& actual) {
  if (expected == actual) return "";
  // Common head and tail first, so that the table below stays small for a local change.
  std::size_t head = 0;
  while (head < expected.size() && head < actual.size() && expected[head] == actual[head]) ++head;
  std::size_t tail = 0;
  // The tail stops where the head ended, so no line is counted twice: for {a} against {a, a} the
  // head is 1, the tail 0, and the second "a" shows as added.
  while (tail < expected.size() - head && tail < actual.size() - head &&
         expected[expected.size() - 1 - tail] == actual[actual.size() - 1 - tail]) {
    ++tail;
  }
  std::size_t n = expected.size() - head - tail, m = actual.size() - head - tail;
  std::ostringstream out;
  out << "--- expected\n+++ actual\n@@ line " << head + 1 << " @@\n";
  constexpr std::size_t kMaxTable = 4'000'000;
  // The table needs about n * m cells, so for large differences only the first 20 lines of each
  // side are listed, unaligned.
  if (n * m > kMaxTable) {
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 20); ++i)
      out << "-" << expected[head + i] << "\n";
    for (std::size_t i = 0; i < std::min<std::size_t>(m, 20); ++i)
      out << "+" << actual[head + i] << "\n";
    return out.str();
  }
  // Longest common subsequence of the middle parts.
  std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
  // lcs[i][j] is the common length of the parts from i and j onward. Filling from the end means
  // the cells it needs are ready; the extra row and column of zeros stand for an exhausted side.
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      lcs[i][j] = expected[head + i] == actual[head + j] ? lcs[i + 1][j + 1] + 1
                                                         : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  std::size_t i = 0, j = 0, shown = 0;
  // Walks the table forward, stopping after 200 lines of output. On a tie the added line comes
  // first, so B replaced by X prints "+X" and then "-B".
  while ((i < n || j < m) && shown < 200) {
    if (i < n && j < m && expected[head + i] == actual[head + j]) {
      out << " " << expected[head + i] << "\n";
      ++i;
      ++j;
    } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
      out << "+" << actual[head + j++] << "\n";
    } else {
      out << "-" << expected[head + i++] << "\n";
    }
    ++shown;
  }
  return out.str();
}

// --- Commands and DXF readers ---------------------------------------------------------------

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  int status = pclose(pipe);
  // Only standard output is captured, so commands add 2>&1 when they want errors too. A shell that
  // did not exit normally gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

const std::string& PythonWithEzdxf() {
  // Probed once per process, as each probe starts an interpreter. An empty string means that no
  // candidate could import ezdxf.
  static const std::string python = [] {
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
      if (RunCommand(std::string(candidate) + " -c 'import ezdxf' 2>&1").status == 0) {
        return candidate;
      }
    }
    return "";
  }();
  return python;
}

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added,
      // and the quoting reopened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

bool HaveOgrinfo() {
  static const bool have = RunCommand("ogrinfo --version 2>&1").status == 0;
  return have;
}

}  // namespace

void ExpectDxfReadable(const fs::path& dxf, const std::map<std::string, int>& entityCounts,
                       bool audit) {
  const std::string path = fs::absolute(dxf).string();
  // A reader that is not installed is noted in the output and does not fail the test.
  if (PythonWithEzdxf().empty()) {
    std::printf("[ SKIPPED  ] ezdxf is not installed; %s not read by it\n", path.c_str());
  } else {
    std::string script = (fs::path(TARNEL_SOURCE_DIR) / "tests" / "dxf_check.py").string();
    CommandResult read = RunCommand(PythonWithEzdxf() + " " + Quoted(script) + " " + Quoted(path) +
                                    (audit ? " 1" : " 0") + " 2>&1");
    EXPECT_EQ(0, read.status) << "ezdxf refused " << path << ":\n" << read.output;
    std::map<std::string, int> counts;
    std::istringstream lines(read.output);
    std::string name;
    int count = 0;
    // Reads pairs of a name and a count. An "audit:" line carries a message instead, and each one
    // is a failure of its own.
    while (lines >> name) {
      if (name == "audit:") {
        std::string message;
        std::getline(lines, message);
        ADD_FAILURE() << "ezdxf audit of " << path << ":" << message;
        continue;
      }
      // Output that does not fit the pattern, such as an error text, ends the parsing.
      if (!(lines >> count)) break;
      counts[name] = count;
    }
    // Counts are compared only after a successful read, so a refused file is not reported a second
    // time. The maps must match exactly: an unexpected entity type fails just as a missing one
    // does.
    if (read.status == 0) {
      EXPECT_EQ(entityCounts, counts) << "entities read by ezdxf in " << path;
    }
  }
  if (!HaveOgrinfo()) {
    std::printf("[ SKIPPED  ] ogrinfo is not installed; %s not read by it\n", path.c_str());
  } else {
    CommandResult read = RunCommand("ogrinfo -ro -al -q " + Quoted(path) + " 2>&1");
    EXPECT_EQ(0, read.status) << "ogrinfo refused " << path << ":\n" << read.output;
    // The output is searched as well as the exit status, so an error that is only printed also
    // fails the test.
    EXPECT_EQ(std::string::npos, read.output.find("ERROR")) << "ogrinfo on " << path << ":\n"
                                                            << read.output;
  }
}

// Reads the file to its end on channel 1 and discards the lines. The channel must be free when
// this is called.
void ReadWholeChannel(textio::FileChannels& files, std::string_view name) {
  files.Open(name, textio::FileMode::kInput, 1);
  std::string line;
  while (!files.AtEnd(1)) files.ReadLine(1, line);
  files.Close(1);
}

}  // namespace tarnel_test
