// The golden cases of the three programs, tests/data/<program>/<case>/, all run by the one
// runner: a program's row below says only how it is run. Then the runner's own checks, on
// small cases of a stand-in program.
#include "tests/golden.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ostream>

#include "areacut/areacut.h"
#include "markcvt/markcvt.h"
#include "sheetcvt/sheetcvt.h"
#include "tests/test_support.h"
#include "textio/error.h"

namespace {

namespace fs = std::filesystem;
using tarnel_test::GoldenProgram;
using Lines = std::vector<std::string>;

const GoldenProgram kSheetcvt{"sheetcvt", sheetcvt::Run};
// Its inserts name the block POINT, which the drawing they go into defines and the file does
// not, so ezdxf's audit deletes every one of them and has nothing left to judge.
const GoldenProgram kMarkcvt{"markcvt", markcvt::Run, /*auditDxf=*/false};
const GoldenProgram kAreacut{"areacut", areacut::Run};

struct GoldenCase {
  const GoldenProgram* program;
  std::string name;
};

// The case as a test run names it, instead of its bytes.
void PrintTo(const GoldenCase& golden, std::ostream* out) {
  *out << golden.program->name << "/" << golden.name;
}

std::vector<GoldenCase> CasesOf(const GoldenProgram& program) {
  std::vector<GoldenCase> cases;
  for (std::string& name : tarnel_test::SubdirectoryNames(GoldenCasesDir(program))) {
    cases.push_back({&program, std::move(name)});
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; }

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, RunLeavesWhatTheCaseExpects) {
  const GoldenProgram& program = *GetParam().program;
  tarnel_test::RunGoldenCase(program, GoldenCasesDir(program) / GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(sheetcvt, Golden, testing::ValuesIn(CasesOf(kSheetcvt)), CaseName);
INSTANTIATE_TEST_SUITE_P(markcvt, Golden, testing::ValuesIn(CasesOf(kMarkcvt)), CaseName);
INSTANTIATE_TEST_SUITE_P(areacut, Golden, testing::ValuesIn(CasesOf(kAreacut)), CaseName);

// --- The runner itself ----------------------------------------------------------------------

// A stand-in program: answers its one question, then writes out.txt, changes keep.txt or
// removes gone.txt as its command tail says, and stops with a run-time error on "fail".
int StandIn(textio::Console& console, const std::string& commandTail) {
  const auto says = [&](const char* word) { return commandTail.find(word) != std::string::npos; };
  return console.Run([&] {
    const std::string answer = console.AskText("Name");
    console.WriteLine(0, "Hello " + answer);
    if (says("write")) tarnel_test::WriteDosLines("out.txt", {"one", answer});
    if (says("change")) tarnel_test::WriteDosLines("keep.txt", {"changed"});
    if (says("remove")) fs::remove("gone.txt");
    if (says("fail")) textio::Fail("Overflow");
  });
}

const GoldenProgram kStandIn{"standin", StandIn};

// A case folder of the stand-in: command, answers, in/keep.txt and in/gone.txt, and the
// expectations of a run that writes out.txt for the answer "Ann".
class GoldenRunner : public testing::Test {
 protected:
  GoldenRunner() : caseDir_(folder_.path() / "case") {
    fs::create_directories(caseDir_ / "in");
    fs::create_directories(caseDir_ / "expected");
    Write("command", {"write"});
    Write("answers", {"Ann"});
    tarnel_test::WriteDosLines(caseDir_ / "in" / "keep.txt", {"kept"});
    tarnel_test::WriteDosLines(caseDir_ / "in" / "gone.txt", {"gone"});
    Write("expected/out.txt", {"one", "Ann"});
    Write("log", {"Name? Ann", "Hello Ann"});
  }

  void Write(const std::string& name, const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    tarnel_test::WriteFileBytes(caseDir_ / name, bytes);
  }

  // The messages of the failures that running the case reports.
  Lines Failures() {
    testing::TestPartResultArray results;
    {
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      tarnel_test::RunGoldenCase(kStandIn, caseDir_);
    }
    Lines messages;
    for (int i = 0; i < results.size(); ++i)
      messages.push_back(results.GetTestPartResult(i).message());
    return messages;
  }

  tarnel_test::TempDir folder_;
  fs::path caseDir_;
};

bool AnyHolds(const Lines& messages, const std::string& part) {
  for (const std::string& message : messages) {
    if (message.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(GoldenRunner, PassesARunThatLeavesWhatTheCaseExpects) { EXPECT_EQ(Lines{}, Failures()); }

TEST_F(GoldenRunner, ReportsEachWayTheRunDiffers) {
  const struct {
    std::string command;
    std::string answers;
    std::string failure;
  } cases[] = {
      {"", "Ann", "out.txt was not written"},
      {"write", "Bob", "+Bob"},
      {"write", "Ann\nleft", "answers left over"},
      {"write fail", "Ann", "exit status"},
      {"write change", "Ann", "input keep.txt was changed"},
      {"write remove", "Ann", "input gone.txt was removed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " / " + c.answers);
    Write("command", {c.command});
    Write("answers", tarnel_test::SplitAt(c.answers, "\n"));
    EXPECT_TRUE(AnyHolds(Failures(), c.failure));
  }
}

TEST_F(GoldenRunner, ReportsAFileTheCaseDoesNotExpectWithItsLines) {
  fs::remove(caseDir_ / "expected" / "out.txt");
  const Lines failures = Failures();
  ASSERT_EQ(1u, failures.size());
  EXPECT_NE(std::string::npos, failures[0].find("out.txt was written, and the case does not"));
  EXPECT_NE(std::string::npos, failures[0].find("+one\n+Ann\n"));
}

TEST_F(GoldenRunner, AnInputNamedAbsentMayGoAndMustBeGone) {
  Write("command", {"write remove"});
  Write("absent", {"gone.txt"});
  EXPECT_EQ(Lines{}, Failures());
  Write("command", {"write"});
  EXPECT_TRUE(AnyHolds(Failures(), "gone.txt left on disk"));
}

TEST_F(GoldenRunner, RegenerateRecordsTheRunAndTheCaseThenPasses) {
  Write("command", {"write change fail"});
  Write("answers", {"Bob"});
  Write("screen", {});
  fs::remove(caseDir_ / "log");  // not checked, so not written either
  setenv("TARNEL_REGENERATE", "1", 1);
  const Lines failures = Failures();
  unsetenv("TARNEL_REGENERATE");
  EXPECT_EQ(Lines{}, failures);
  EXPECT_EQ(Lines{}, Failures());
  EXPECT_EQ((Lines{"keep.txt", "out.txt"}), tarnel_test::FileNames(caseDir_ / "expected"));
  EXPECT_EQ((Lines{"one", "Bob"}), tarnel_test::ReadDataLines(caseDir_ / "expected" / "out.txt"));
  EXPECT_EQ((Lines{"changed"}), tarnel_test::ReadDataLines(caseDir_ / "expected" / "keep.txt"));
  EXPECT_EQ((Lines{"1"}), tarnel_test::ReadDataLines(caseDir_ / "status"));
  EXPECT_EQ((Lines{"Name? Bob", "Hello Bob", "Overflow in standin"}),
            tarnel_test::ReadDataLines(caseDir_ / "screen"));
  EXPECT_FALSE(fs::exists(caseDir_ / "log"));
}

}  // namespace
