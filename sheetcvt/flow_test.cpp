// Whole runs of sheetcvt, in-process on a scripted console, against the golden cases in
// tests/data/sheetcvt/<case>/:
//   in/        files put into the working directory first
//   cmd        the command tail (absent: none, the dialogue)
//   script     the answers, one a line
//   expected/  files the run must leave, compared line by line
//   screen     the screen at the end, rows 1 to the last one used
//   log        what a redirected run prints
//   status     the exit status (absent: 0)
//   absent     names that must not exist after the run
// Every DXF file of expected/ from a run that ended normally is also read by both DXF readers.
// With TARNEL_REGENERATE set, the run's results overwrite the expected texts instead.
// Then runs in a folder that a case cannot set up: links, and another run holding entity.sub.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sheetcvt/sheetcvt.h"
#include "tests/test_support.h"
#include "textio/files.h"

namespace sheetcvt {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

fs::path CasesDir() { return tarnel_test::DataDir() / "sheetcvt"; }

std::vector<std::string> CaseNames() { return tarnel_test::SubdirectoryNames(CasesDir()); }

void WriteDataLines(const fs::path& path, const Lines& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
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

Lines ScreenRows(const textio::ScreenModel& screen) {
  Lines rows;
  for (int row = 1; row <= screen.LastUsedRow(); ++row) rows.push_back(screen.TrimmedRow(row));
  return rows;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, RunLeavesTheExpectedFilesScreenAndLog) {
  const fs::path caseDir = CasesDir() / GetParam();
  const bool regenerate = std::getenv("TARNEL_REGENERATE") != nullptr;
  tarnel_test::TempDir work;
  if (fs::exists(caseDir / "in"))
    fs::copy(caseDir / "in", work.path(), fs::copy_options::recursive);
  const Lines cmd = tarnel_test::ReadDataLinesIfPresent(caseDir / "cmd");
  auto console = tarnel_test::MakeScriptedConsole("sheetcvt", tarnel_test::ReadDataLinesIfPresent(caseDir / "script"));

  const int status = sheetcvt::Run(*console, cmd.empty() ? "" : cmd.front());

  const Lines statusText = tarnel_test::ReadDataLinesIfPresent(caseDir / "status");
  const int expectedStatus = statusText.empty() ? 0 : std::stoi(statusText.front());
  EXPECT_EQ(expectedStatus, status);
  EXPECT_EQ(0u, console.keyboard->Remaining()) << "answers left over";
  const Lines screen = ScreenRows(console->Screen());
  const Lines log = console.LogLines();
  if (regenerate) {
    WriteDataLines(caseDir / "screen", screen);
    WriteDataLines(caseDir / "log", log);
  }
  EXPECT_EQ("", tarnel_test::LineDiff(tarnel_test::ReadDataLinesIfPresent(caseDir / "screen"), screen)) << "screen";
  EXPECT_EQ("", tarnel_test::LineDiff(tarnel_test::ReadDataLinesIfPresent(caseDir / "log"), log)) << "log";
  if (fs::exists(caseDir / "expected")) {
    for (const auto& entry : fs::directory_iterator(caseDir / "expected")) {
      const std::string name = entry.path().filename().string();
      ASSERT_TRUE(fs::exists(work.path() / name)) << name << " not written";
      const Lines actual = tarnel_test::ReadDosLines(work.path() / name);
      if (regenerate) WriteDataLines(entry.path(), actual);
      const Lines expected = tarnel_test::ReadDataLines(entry.path());
      EXPECT_EQ("", tarnel_test::LineDiff(expected, actual)) << name;
      const std::string extension = entry.path().extension().string();
      if (status == 0 && (extension == ".dxf" || extension == ".DXF")) {
        tarnel_test::ExpectDxfReadable(work.path() / name, EntityCounts(expected));
      }
    }
  }
  for (const std::string& name : tarnel_test::ReadDataLinesIfPresent(caseDir / "absent")) {
    EXPECT_FALSE(fs::exists(work.path() / name)) << name << " left on disk";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

// A fresh folder holding the inputs of the lines_and_arcs case: src.txf and tnacadla.ndx.
class Folder : public ::testing::Test {
 protected:
  Folder() { fs::copy(CasesDir() / "lines_and_arcs" / "in", dir_.path()); }
  tarnel_test::TempDir dir_;
};

bool Holds(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The DXF pass opens its output after the source, tnacadla.ndx and entity.sub have all been
// read and closed: none of them may be replaced, by any spelling or link.
TEST_F(Folder, AnOutputThatReachesAFileTheRunHasReadIsRefusedAndTheFileKept) {
  fs::create_symlink("src.txf", "link.txf");
  fs::create_hard_link("src.txf", "hard.txf");
  const std::string source = tarnel_test::ReadFileBytes("src.txf");
  const std::string table = tarnel_test::ReadFileBytes("tnacadla.ndx");
  const struct {
    std::string commandTail;
    Lines script;
  } cases[] = {
      {"src.txf src.txf 50", {}},         {"src.txf .\\SRC.TXF 50", {}},
      {"src.txf link.txf 50", {}},        {"src.txf hard.txf 50", {}},
      {"src.txf TNACADLA.NDX 50", {}},    {"src.txf entity.sub 50", {}},
      {"", {"src.txf", "Src.Txf", "50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandTail.empty() ? "the dialogue" : c.commandTail);
    auto console = tarnel_test::MakeScriptedConsole("sheetcvt", c.script);
    EXPECT_EQ(1, sheetcvt::Run(*console, c.commandTail));
    EXPECT_TRUE(Holds(console.LogLines(), "File already open in sheetcvt"));
    EXPECT_EQ(source, tarnel_test::ReadFileBytes("src.txf"));
    EXPECT_EQ(table, tarnel_test::ReadFileBytes("tnacadla.ndx"));
  }
}

// Another run holds entity.sub: this one stops before it writes anything, and the other's
// records stay as they were.
TEST_F(Folder, ASecondRunInTheFolderIsRefusedBeforeItTouchesEntitySub) {
  tarnel_test::WriteFileBytes("entity.sub", "LN:\r\n");
  {
    textio::FileChannels firstRun;
    firstRun.LockFile("entity.sub");
    auto console = tarnel_test::MakeScriptedConsole("sheetcvt", {});
    EXPECT_EQ(1, sheetcvt::Run(*console, "src.txf out.dxf 50"));
    EXPECT_TRUE(Holds(console.LogLines(), "Permission denied in sheetcvt"));
    EXPECT_EQ("LN:\r\n", tarnel_test::ReadFileBytes("entity.sub"));
    EXPECT_FALSE(fs::exists("OUT.DXF"));
  }
  auto console = tarnel_test::MakeScriptedConsole("sheetcvt", {});
  EXPECT_EQ(0, sheetcvt::Run(*console, "src.txf out.dxf 50"));
  EXPECT_TRUE(fs::exists("OUT.DXF"));
}

// A source name that is a symlink leading nowhere is reported missing: its target is not
// created elsewhere, and the link, which the test did not make, is not deleted.
TEST_F(Folder, DialogueOnASymlinkThatLeadsNowhereCreatesAndDeletesNothing) {
  fs::create_directory("elsewhere");
  fs::create_symlink("elsewhere/gone.txf", "gone.txf");
  auto console = tarnel_test::MakeScriptedConsole(
      "sheetcvt", {"gone.txf", "out.dxf", "nosuch.txf", "out.dxf", "src.txf", "out.dxf", "50"});
  EXPECT_EQ(0, sheetcvt::Run(*console, ""));
  for (const char* name : {"gone.txf", "nosuch.txf"}) {
    EXPECT_TRUE(Holds(console.LogLines(),
                      std::string("!! File ") + name + " does not exist - Try again ...."))
        << name;
  }
  EXPECT_TRUE(fs::is_symlink("gone.txf"));
  EXPECT_FALSE(fs::exists("elsewhere/gone.txf"));
  EXPECT_FALSE(fs::exists("nosuch.txf"));  // the one the test created, deleted again
  EXPECT_TRUE(fs::exists("out.dxf"));
}

}  // namespace
}  // namespace sheetcvt
