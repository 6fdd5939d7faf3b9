// The real sheetcvt executable through pipes: a redirected run prints its screen as lines, a
// failed one also tells stderr, and the exit status tells the two apart; a second run in one
// folder, and Ctrl+C while an output pipe waits for its reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"
#include "textio/files.h"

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

// The source cut inside its last record: converted all the same, with a warning on stderr
// that names the source, the record's line and its kind.
TEST_F(Executable, SourceCutInsideARecordWarnsOnStderr) {
  std::vector<std::string> source = tarnel_test::ReadDosLines("src.txf");
  source.resize(source.size() - 3);  // the last arc loses its azimuths and its "EOR"
  tarnel_test::WriteDosLines("src.txf", source);
  ASSERT_EQ(0, Shell(binary_ + " src.txf out.dxf 50 >screen.log 2>errors.log </dev/null"));
  EXPECT_TRUE(fs::exists("OUT.DXF"));
  const std::vector<std::string> errors = tarnel_test::ReadDataLines("errors.log");
  ASSERT_EQ(1u, errors.size());
  EXPECT_TRUE(errors[0].starts_with("sheetcvt: SRC.TXF:")) << errors[0];
  EXPECT_TRUE(
      errors[0].ends_with(": warning: the arc record (AR:) here is cut off by the end of "
                          "the source: its last 3 lines repeat line " +
                          std::to_string(source.size())))
      << errors[0];
}

TEST_F(Executable, DialogueAnswersComeFromStdin) {
  ASSERT_EQ(0, Shell("printf 'nosuch.txf\\nout.dxf\\nsrc.txf\\nout.dxf\\n50\\n' | " + binary_ +
                     " >screen.log 2>&1"));
  EXPECT_EQ("", tarnel_test::LineDiff(expectedDxf_, tarnel_test::ReadDosLines("out.dxf")));
  EXPECT_FALSE(fs::exists("nosuch.txf"));
}

TEST_F(Executable, FailureExitsOneAndTellsStderr) {
  EXPECT_EQ(1, Shell(binary_ + " missing.txf out.dxf 50 >screen.log 2>errors.log </dev/null"));
  EXPECT_EQ("File not found in sheetcvt\n  MISSING.TXF: no such file in the current folder\n",
            tarnel_test::ReadFileBytes("errors.log"));
  // Answers that run out are an error too, never a wait.
  EXPECT_EQ(1, Shell(binary_ + " >screen.log 2>errors.log </dev/null"));
  EXPECT_EQ("Input past end of file in sheetcvt\n", tarnel_test::ReadFileBytes("errors.log"));
}

// This process stands for a first run that holds entity.sub; the program is a second one.
TEST_F(Executable, ASecondRunInTheFolderIsRefusedAndTellsStderr) {
  tarnel_test::WriteFileBytes("entity.sub", "LN:\r\n");
  textio::FileChannels firstRun;
  firstRun.LockFile("entity.sub");
  EXPECT_EQ(1, Shell(binary_ + " src.txf out.dxf 50 >screen.log 2>errors.log </dev/null"));
  EXPECT_EQ("Permission denied in sheetcvt\n  entity.sub: another run in this folder is using it\n",
            tarnel_test::ReadFileBytes("errors.log"));
  EXPECT_EQ("LN:\r\n", tarnel_test::ReadFileBytes("entity.sub"));
  EXPECT_FALSE(fs::exists("OUT.DXF"));
}

// An output that is a pipe nobody reads waits in its open; Ctrl+C ends that wait with the break
// report. SIGINT is sent once the tabulation pass has made entity.sub, until the program is gone.
// A shell starts a command put in the background with SIGINT ignored, and the program keeps a
// break that it was started without; env gives it the break back, as a terminal's job has it.
TEST_F(Executable, CtrlCEndsTheWaitForAPipeNobodyReads) {
  ASSERT_EQ(0, Shell("mkfifo pipe"));
  EXPECT_EQ(1, Shell("timeout 20 sh -c 'env --default-signal=INT " + binary_ +
                     " src.txf pipe 50 >screen.log 2>errors.log </dev/null & program=$!; "
                     "while [ ! -e entity.sub ]; do sleep 0.05; done; "
                     "while kill -INT $program 2>/dev/null; do sleep 0.1; done; wait $program'"));
  EXPECT_EQ("*Break*\n", tarnel_test::ReadFileBytes("errors.log"));
}

}  // namespace
