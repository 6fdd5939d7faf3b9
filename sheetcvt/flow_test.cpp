// Whole runs of sheetcvt, in-process on a scripted console, against the golden cases in
// tests/data/sheetcvt/<case>/:
//   in/        files put into the working directory first
//   command    the command tail (absent: none, the dialogue)
//   answers    the answers, one a line
//   expected/  files the run must leave, compared line by line
//   screen     the screen at the end, rows 1 to the last one used
//   log        what a redirected run prints
//   status     the exit status (absent: 0)
//   absent     names that must not exist after the run
// Every DXF file of expected/ from a run that ended normally is also read by both DXF readers.
// With TARNEL_REGENERATE set, the run's results overwrite the expected texts instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sheetcvt/sheetcvt.h"
#include "tests/test_support.h"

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
  const Lines cmd = tarnel_test::ReadDataLinesIfPresent(caseDir / "command");
  auto console = tarnel_test::MakeScriptedConsole("sheetcvt", tarnel_test::ReadDataLinesIfPresent(caseDir / "answers"));

  const int status = RunSheetcvt(*console, cmd.empty() ? "" : cmd.front());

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

}  // namespace
}  // namespace sheetcvt
