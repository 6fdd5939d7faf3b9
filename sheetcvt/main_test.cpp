// The real sheetcvt executable through pipes: a redirected run prints its screen as lines, a
// failed one also tells stderr, and the exit status tells the two apart.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) { return tarnel_test::RunCommand(command).status; }

class Executable : public ::testing::Test {
 protected:
  Executable() {
    const fs::path lines = tarnel_test::DataDir() / "sheetcvt" / "lines_and_arcs";
    fs::copy(lines / "in", dir_.path(), fs::copy_options::recursive);
    expectedDxf_ = tarnel_test::ReadDataLines(lines / "expected" / "OUT.DXF");
  }
  tarnel_test::TempDir dir_;
  std::vector<std::string> expectedDxf_;
  const std::string binary_ = SHEETCVT_BINARY;
};

TEST_F(Executable, UnattendedRunConvertsAndExitsZero) {
  ASSERT_EQ(0, Shell(binary_ + " src.txf out.dxf 50 >screen.log 2>errors.log </dev/null"));
  EXPECT_EQ("", tarnel_test::LineDiff(expectedDxf_, tarnel_test::ReadDosLines("OUT.DXF")));
  const auto screen = tarnel_test::ReadDataLines("screen.log");
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ("                                   SHEETCVT", screen.front());
  EXPECT_EQ("         0            0           0            0             0             0",
            screen.back());
  EXPECT_EQ("", tarnel_test::ReadFileBytes("errors.log"));
}

TEST_F(Executable, DialogueAnswersComeFromStdin) {
  ASSERT_EQ(0, Shell("printf 'nosuch.txf\\nout.dxf\\nsrc.txf\\nout.dxf\\n50\\n' | " + binary_ +
                     " >screen.log 2>&1"));
  EXPECT_EQ("", tarnel_test::LineDiff(expectedDxf_, tarnel_test::ReadDosLines("out.dxf")));
  EXPECT_FALSE(fs::exists("nosuch.txf"));
}

TEST_F(Executable, FailureExitsOneAndTellsStderr) {
  EXPECT_EQ(1, Shell(binary_ + " missing.txf out.dxf 50 >screen.log 2>errors.log </dev/null"));
  EXPECT_EQ("File not found in sheetcvt\n", tarnel_test::ReadFileBytes("errors.log"));
  // Answers that run out are an error too, never a wait.
  EXPECT_EQ(1, Shell(binary_ + " >screen.log 2>errors.log </dev/null"));
  EXPECT_EQ("Input past end of file in sheetcvt\n", tarnel_test::ReadFileBytes("errors.log"));
}

}  // namespace
