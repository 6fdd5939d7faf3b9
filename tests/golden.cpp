// The golden-case runner shared by the three programs' whole-run tests.
#include "tests/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "tests/test_support.h"

namespace tarnel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
// Files by their path relative to a folder, with their bytes.
using FileSet = std::map<std::string, std::string>;

// What one run leaves behind.
struct Outcome {
  int status = 0;
  std::size_t answersLeft = 0;
  Lines screen;
  Lines log;
  Lines errors;   // what a redirected run writes on stderr
  FileSet files;  // the whole working directory after the run
};

// Every regular file below dir; none when dir is missing.
FileSet FilesBelow(const fs::path& dir) {
  FileSet files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), dir).generic_string()] = ReadFileBytes(entry.path());
    }
  }
  return files;
}

Lines ScreenRows(const textio::ScreenModel& screen) {
  Lines rows;
  for (int row = 1; row <= screen.LastUsedRow(); ++row) rows.push_back(screen.TrimmedRow(row));
  return rows;
}

// Runs the program in the current directory, which holds the case's inputs.
Outcome Run(const GoldenProgram& program, const fs::path& caseDir) {
  const Lines command = ReadDataLinesIfPresent(caseDir / "command");
  auto console = MakeScriptedConsole(program.name, ReadDataLinesIfPresent(caseDir / "answers"));
  Outcome outcome;
  outcome.status = program.run(*console, command.empty() ? "" : command.front());
  outcome.answersLeft = console.keyboard->Remaining();
  outcome.screen = ScreenRows(console->Screen());
  outcome.log = console.LogLines();
  outcome.errors = console.ErrorLines();
  outcome.files = FilesBelow(".");
  return outcome;
}

bool IsDxfName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return name.size() > 4 && name.ends_with(".dxf");
}

// Entity type counts of a DXF text: the values of its "  0" groups besides the framing.
std::map<std::string, int> EntityCounts(const Lines& dxf) {
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i + 1 < dxf.size(); i += 2) {
    const std::string& value = dxf[i + 1];
    if (dxf[i] == "  0" && value != "SECTION" && value != "ENDSEC" && value != "EOF") {
      ++counts[value];
    }
  }
  return counts;
}

void WriteLines(const fs::path& path, const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + '\n';
  WriteFileBytes(path, bytes);
}

// The files the case must hold in expected/: every file the run wrote or changed, and every
// one the case already lists (an input may be listed to show that it stays as it was).
std::set<std::string> WrittenNames(const fs::path& caseDir, const FileSet& inputs,
                                   const Outcome& outcome) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : outcome.files) {
    const auto input = inputs.find(name);
    if (input == inputs.end() || input->second != bytes ||
        fs::exists(caseDir / "expected" / name)) {
      names.insert(name);
    }
  }
  return names;
}

// Writes the outcome into a case folder as its expectations: expected/ anew, screen, log and
// errors where the folder holds them, and status (none for 0). The hand-kept files (in/, command,
// answers, absent) are left alone.
void WriteExpectations(const fs::path& dir, const FileSet& inputs, const Outcome& outcome) {
  const std::set<std::string> written = WrittenNames(dir, inputs, outcome);
  fs::remove_all(dir / "expected");
  for (const std::string& name : written) {
    const fs::path path = dir / "expected" / name;
    fs::create_directories(path.parent_path());
    WriteLines(path, SplitAt(outcome.files.at(name), "\r\n"));
  }
  if (fs::exists(dir / "screen")) WriteLines(dir / "screen", outcome.screen);
  if (fs::exists(dir / "log")) WriteLines(dir / "log", outcome.log);
  if (fs::exists(dir / "errors")) WriteLines(dir / "errors", outcome.errors);
  if (outcome.status == 0) {
    fs::remove(dir / "status");
  } else {
    WriteLines(dir / "status", {std::to_string(outcome.status)});
  }
}

// The expected files, each compared line by line; DXF files of a normal end also go to both
// DXF readers, which must find the entities the expected text holds.
void CheckExpectedFiles(const GoldenProgram& program, const fs::path& caseDir,
                        const Outcome& outcome) {
  for (const auto& [name, bytes] : FilesBelow(caseDir / "expected")) {
    const auto left = outcome.files.find(name);
    if (left == outcome.files.end()) {
      ADD_FAILURE() << name << " was not written";
      continue;
    }
    const Lines expected = DataLines(bytes);
    EXPECT_EQ("", LineDiff(expected, DosLines(left->second, name))) << name;
    if (outcome.status == 0 && IsDxfName(name)) {
      ExpectDxfReadable(name, EntityCounts(expected), program.auditDxf);
    }
  }
}

// Nothing but the expected files is new or different: each input is left as it was unless the
// case expects it (in expected/) or names it in absent, and no other file appears.
void CheckNothingElse(const fs::path& caseDir, const FileSet& inputs, const Outcome& outcome) {
  const Lines absentLines = ReadDataLinesIfPresent(caseDir / "absent");
  const std::set<std::string> absent(absentLines.begin(), absentLines.end());
  for (const std::string& name : absent) {
    EXPECT_FALSE(fs::exists(name)) << name << " left on disk";
  }
  for (const auto& [name, bytes] : inputs) {
    if (fs::exists(caseDir / "expected" / name) || absent.count(name)) continue;
    const auto left = outcome.files.find(name);
    if (left == outcome.files.end()) {
      ADD_FAILURE() << "input " << name << " was removed";
    } else if (left->second != bytes) {
      ADD_FAILURE() << "input " << name << " was changed:\n"
                    << LineDiff(DataLines(bytes), DataLines(left->second));
    }
  }
  for (const auto& [name, bytes] : outcome.files) {
    if (inputs.count(name) || fs::exists(caseDir / "expected" / name)) continue;
    ADD_FAILURE() << name << " was written, and the case does not expect it:\n"
                  << LineDiff({}, DataLines(bytes));
  }
}

void CheckOutcome(const GoldenProgram& program, const fs::path& caseDir, const FileSet& inputs,
                  const Outcome& outcome) {
  const Lines status = ReadDataLinesIfPresent(caseDir / "status");
  EXPECT_EQ(status.empty() ? 0 : std::stoi(status.front()), outcome.status) << "exit status";
  EXPECT_EQ(0u, outcome.answersLeft) << "answers left over";
  if (fs::exists(caseDir / "screen")) {
    EXPECT_EQ("", LineDiff(ReadDataLines(caseDir / "screen"), outcome.screen)) << "screen";
  }
  if (fs::exists(caseDir / "log")) {
    EXPECT_EQ("", LineDiff(ReadDataLines(caseDir / "log"), outcome.log)) << "log";
  }
  if (fs::exists(caseDir / "errors")) {
    EXPECT_EQ("", LineDiff(ReadDataLines(caseDir / "errors"), outcome.errors)) << "errors";
  }
  CheckExpectedFiles(program, caseDir, outcome);
  CheckNothingElse(caseDir, inputs, outcome);
}

// A copy of the case with the run's results as its expectations, so that `diff -r` against the
// case shows every difference and copying it over accepts them.
void KeepOutcome(const GoldenProgram& program, const fs::path& caseDir, const FileSet& inputs,
                 const Outcome& outcome) {
  const fs::path kept =
      fs::path(testing::TempDir()) / "tarnel-golden" / program.name / caseDir.filename();
  fs::remove_all(kept);
  fs::create_directories(kept);
  fs::copy(caseDir, kept, fs::copy_options::recursive);
  WriteExpectations(kept, inputs, outcome);
  ADD_FAILURE() << "the case as this run would have it is kept in " << kept.string()
                << "\n  see: diff -r " << caseDir.string() << " " << kept.string()
                << "\n  accept: rerun with TARNEL_REGENERATE=1";
}

}  // namespace

fs::path GoldenCasesDir(const GoldenProgram& program) { return DataDir() / program.name; }

void RunGoldenCase(const GoldenProgram& program, const fs::path& caseFolder) {
  const fs::path caseDir = fs::absolute(caseFolder);  // the run changes the current directory
  const FileSet inputs = FilesBelow(caseDir / "in");
  TempDir work;
  if (fs::exists(caseDir / "in")) {
    fs::copy(caseDir / "in", work.path(), fs::copy_options::recursive);
  }
  const Outcome outcome = Run(program, caseDir);
  if (std::getenv("TARNEL_REGENERATE") != nullptr) WriteExpectations(caseDir, inputs, outcome);
  CheckOutcome(program, caseDir, inputs, outcome);
  if (testing::Test::HasFailure()) KeepOutcome(program, caseDir, inputs, outcome);
}

}  // namespace tarnel_test
