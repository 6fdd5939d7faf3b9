// The real programs as the system starts them: with standard descriptors closed, ended by a
// signal from outside, under a file-size limit. Each run goes through the shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using tarnel_test::ReadDataLines;
using tarnel_test::ReadDosLines;
using tarnel_test::ReadFileBytes;

int Shell(const std::string& command) { return tarnel_test::RunCommand(command).status; }

// A sheet whose DXF pass stops at a colour out of range, after the DXF file is open.
class FailingSheet : public ::testing::Test {
 protected:
  FailingSheet() {
    const fs::path sheet = tarnel_test::DataDir() / "sheetcvt" / "colour_out_of_range";
    fs::copy(sheet / "in", dir_.path(), fs::copy_options::recursive);
    expectedDxf_ = ReadDataLines(sheet / "expected" / "BAD.DXF");
  }
  tarnel_test::TempDir dir_;
  std::vector<std::string> expectedDxf_;
  const std::string sheetcvt_ = SHEETCVT_BINARY;
};

TEST_F(FailingSheet, TheReportNeverLandsInAnOutputWhenTheStandardDescriptorsAreClosed) {
  EXPECT_EQ(1, Shell(sheetcvt_ + " bad.txf bad.dxf 50 <&- >&- 2>&-"));
  EXPECT_EQ("", tarnel_test::LineDiff(expectedDxf_, ReadDosLines("BAD.DXF")));
  EXPECT_EQ(1, Shell(sheetcvt_ + " bad.txf bad.dxf 50 </dev/null >&- 2>errors.log"));
  EXPECT_EQ("", tarnel_test::LineDiff(expectedDxf_, ReadDosLines("BAD.DXF")));
  EXPECT_EQ("Subscript out of range in sheetcvt\n  entity.sub, line 23: \"EAST2: 400\"\n",
            ReadFileBytes("errors.log"));
}

TEST_F(FailingSheet, AClosedKeyboardIsTheEndOfInput) {
  EXPECT_EQ(1, Shell(sheetcvt_ + " <&- >screen.log 2>errors.log"));
  EXPECT_EQ("Input past end of file in sheetcvt\n", ReadFileBytes("errors.log"));
}

TEST(FileSizeLimit, IsDiskFull) {
  tarnel_test::TempDir dir;
  const fs::path lines = tarnel_test::DataDir() / "sheetcvt" / "lines_and_arcs";
  fs::copy(lines / "in", dir.path(), fs::copy_options::recursive);
  EXPECT_EQ(1, Shell("ulimit -f 1 && exec " SHEETCVT_BINARY
                     " src.txf out.dxf 50 </dev/null >/dev/null 2>errors.log"));
  EXPECT_EQ("Disk full in sheetcvt\n  entity.sub: no room left to write it\n",
            ReadFileBytes("errors.log"));
}

// markcvt's sample job in a fresh folder: the point file and the description table.
class SampleJob : public ::testing::Test {
 protected:
  SampleJob() {
    const fs::path examples = tarnel_test::DataDir() / ".." / ".." / "examples";
    for (const char* file : {"falcon.txt", "DC_LAYER"}) fs::copy_file(examples / file, file);
  }
  tarnel_test::TempDir dir_;
  const std::string markcvt_ =
      std::string(MARKCVT_BINARY) + " falcon.txt points.dxf 50 0.08 2 MISC 1";
};

// With its screen closed, the printer file and the DXF are those of a run whose screen goes to
// /dev/null.
TEST_F(SampleJob, AClosedScreenLeavesThePrinterFileAndTheDxfAsTheyWouldBe) {
  const std::string keys = "printf 'Y17\\nTREE\\nNY' | ";
  ASSERT_EQ(0, Shell(keys + markcvt_ + " >/dev/null 2>&1"));
  for (const char* file : {"printer.txt", "POINTS.DXF"})
    fs::rename(file, std::string(file) + ".null");
  EXPECT_EQ(0, Shell(keys + markcvt_ + " >&- 2>&-"));
  for (const std::string file : {"printer.txt", "POINTS.DXF"}) {
    SCOPED_TRACE(file);
    const std::string expected = ReadFileBytes(file + ".null");
    EXPECT_FALSE(expected.empty());
    EXPECT_TRUE(expected == ReadFileBytes(file));
  }
}

// A bad point record: stderr names the file as the command line gave it, the line and its start;
// the screen's log ends with the report alone.
TEST_F(SampleJob, AFailureNamesItsFileAndLineOnStderrAlone) {
  std::vector<std::string> lines = ReadDosLines("falcon.txt");
  ASSERT_LT(12u, lines.size());
  lines[11] = "17,5014.103";
  tarnel_test::WriteDosLines("falcon.txt", lines);
  EXPECT_EQ(1, Shell(markcvt_ + " </dev/null >screen.log 2>errors.log"));
  EXPECT_EQ("Illegal function call in markcvt\n  FALCON.TXT, line 12: \"17,5014.103\"\n",
            ReadFileBytes("errors.log"));
  const std::string screen = ReadFileBytes("screen.log");
  EXPECT_TRUE(screen.ends_with("\nIllegal function call in markcvt\n"));
  EXPECT_EQ(std::string::npos, screen.find("FALCON.TXT, line"));
}

// SIGTERM and SIGHUP during the review's key wait: the keys come from a pipe that stays open,
// and the signal is sent once the log shows the screen (it is written before every wait).
TEST_F(SampleJob, TerminationEndsTheRunAsBreakDoes) {
  for (const std::string signal : {"TERM", "HUP"}) {
    SCOPED_TRACE(signal);
    for (const char* file : {"keys", "screen.log", "printer.txt"}) fs::remove(file);
    const std::string script =
        "mkfifo keys && { " + markcvt_ +
        " <keys >screen.log 2>errors.log & pid=$!; exec 3>keys; i=0;"
        " while [ ! -s screen.log ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done;"
        " kill -" +
        signal + " $pid; wait $pid; status=$?; exec 3>&-; exit $status; }";
    EXPECT_EQ(1, Shell(script));
    EXPECT_EQ("*Break*\n", ReadFileBytes("errors.log"));
    const std::vector<std::string> screen = ReadDataLines("screen.log");
    ASSERT_LE(2u, screen.size());
    EXPECT_EQ("Do you wish to edit the layer table ? (Y/N)", screen[screen.size() - 2]);
    EXPECT_EQ("*Break*", screen.back());
    EXPECT_NE(std::string::npos, ReadFileBytes("printer.txt").find("CONTROL"));
  }
}

}  // namespace
