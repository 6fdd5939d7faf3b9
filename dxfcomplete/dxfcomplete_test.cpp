// Whole runs of dxfcomplete: golden cases in-process (each completed file also read back by
// the DXF readers), the refusals of bad input, and the real program through a pipe.
#include "dxfcomplete/dxfcomplete.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>

#include "dxfcomplete/test_runs.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using tarnel_test::DataDir;
using tarnel_test::FileNames;
using tarnel_test::LineDiff;
using tarnel_test::ReadDataLines;
using tarnel_test::ReadDataLinesIfPresent;
using tarnel_test::ReadDosLines;
using tarnel_test::ReadFileBytes;
using tarnel_test::RunCommand;
using tarnel_test::SplitAt;
using tarnel_test::TempDir;
using tarnel_test::WriteDosLines;
using tarnel_test::WriteFileBytes;

using dxfcomplete_test::CasesDir;
using dxfcomplete_test::ExpectWholeDrawing;
using dxfcomplete_test::IsDxfName;
using dxfcomplete_test::Outcome;
using dxfcomplete_test::RunWith;

// A case folder holds input/ (copied with CR LF line ends into a fresh directory), command (the
// arguments, split at blanks), expected/ (every file the run must leave besides the inputs),
// stderr and status (none: 0). DXFCOMPLETE_REGENERATE=1 writes expected/ and stderr anew.
class GoldenCase : public testing::TestWithParam<std::string> {};

TEST_P(GoldenCase, WritesTheExpectedFiles) {
  const fs::path dir = CasesDir() / GetParam();
  const bool regenerate = std::getenv("DXFCOMPLETE_REGENERATE") != nullptr;
  TempDir temp;
  std::map<std::string, std::string> inputs;
  for (const std::string& name : FileNames(dir / "input")) {
    WriteDosLines(name, ReadDataLines(dir / "input" / name));
    inputs[name] = ReadFileBytes(name);
  }
  const std::vector<std::string> command = ReadDataLines(dir / "command");
  std::vector<std::string> arguments = SplitAt(command.front(), " ");
  const Outcome run = RunWith(arguments);

  const std::vector<std::string> statusLines = ReadDataLinesIfPresent(dir / "status");
  EXPECT_EQ(statusLines.empty() ? 0 : std::stoi(statusLines.front()), run.status);
  EXPECT_EQ("", run.out);
  std::set<std::string> expectedNames;
  for (const auto& [name, bytes] : inputs) {
    expectedNames.insert(name);
    EXPECT_EQ(bytes, ReadFileBytes(name)) << name << " was changed";
  }
  if (regenerate) {
    fs::remove_all(dir / "expected");
    for (const std::string& name : FileNames(".")) {
      if (inputs.count(name)) continue;
      fs::create_directories(dir / "expected");
      std::string bytes = ReadFileBytes(name);
      std::erase(bytes, '\r');
      WriteFileBytes(dir / "expected" / name, bytes);
    }
    fs::remove(dir / "stderr");
    if (!run.err.empty()) WriteFileBytes(dir / "stderr", run.err);
  }
  EXPECT_EQ("", LineDiff(ReadDataLinesIfPresent(dir / "stderr"), SplitAt(run.err, "\n")))
      << "stderr";
  for (const std::string& name : FileNames(dir / "expected")) {
    expectedNames.insert(name);
    if (!fs::exists(name)) {
      ADD_FAILURE() << name << " was not written";
      continue;
    }
    EXPECT_EQ("", LineDiff(ReadDataLines(dir / "expected" / name), ReadDosLines(name))) << name;
    if (IsDxfName(name)) {
      const auto zFrom = std::find(arguments.begin(), arguments.end(), "--z-from");
      ExpectWholeDrawing(name, arguments[arguments.size() - 2],
                         zFrom != arguments.end() ? *(zFrom + 1) : "");
    }
  }
  for (const std::string& name : FileNames(".")) {
    EXPECT_TRUE(expectedNames.count(name)) << "stray file " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCase,
                         testing::ValuesIn(tarnel_test::SubdirectoryNames(CasesDir())));

// Bad input: the report names the fault, the status is 1, and an OUTPUT already there keeps
// its bytes (nor is any temporary file left beside it).
TEST(Refusal, BadInputLeavesOutputAsItWas) {
  const struct {
    std::string input, message;
  } cases[] = {
      {"", "in.dxf is not a DXF file: it does not begin with a SECTION"},
      {"AutoCAD Binary DXF\r\n", "in.dxf is not a DXF file: it does not begin with a group code"},
      {"  0\r\nLINE\r\n", "in.dxf is not a DXF file: it does not begin with a SECTION"},
      {"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\nx8\r\nA\r\n",
       "in.dxf line 7: the group code \"x8\" is not a number"},
      // An odd number of lines in a file that ends before its entities.
      {"  0\r\nSECTION\r\n  2\r\n",
       "in.dxf line 3: the file ends after a group code, without its value"},
      {"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLWPOLYLINE\r\n",
       "in.dxf line 5: the entity LWPOLYLINE is of a DXF release later than R12; only R12 "
       "entities can be completed"},
      {"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  5\r\n1F\r\n100\r\nAcDbEntity\r\n",
       "in.dxf line 9: a subclass marker (group 100) is of a DXF release later than R12; only R12 "
       "entities can be completed"},
      // Unprintable bytes, a NUL among them, are shown, not sent to the terminal or cut at.
      {std::string("  0\r\nSECTION\r\n  2\r\nENT\0\x1b[2J\r\n", 29),
       "in.dxf line 3: the file holds a ENT\\x00\\x1B[2J section; dxfcomplete completes files "
       "that hold entities only"},
      {std::string("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n1\x1b\0x\r\n", 51),
       "in.dxf line 8: group 10 holds \"1\\x1B\\x00x\", which is not a finite number"},
      {"  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
       "in.dxf line 3: the file already holds a TABLES section; dxfcomplete completes files that "
       "hold entities only"},
      {"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n",
       "in.dxf line 9: the file already holds a BLOCKS section; dxfcomplete completes files that "
       "hold entities only"},
      {"  0\r\nSECTION\r\n  2\r\nOBJECTS\r\n",
       "in.dxf line 3: the file holds a OBJECTS section; dxfcomplete completes files that hold "
       "entities only"},
      {"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nEOF\r\n",
       "in.dxf line 5: ENTITIES ends without ENDSEC"},
      {"  0\r\nEOF\r\n", "in.dxf is not a DXF file: it does not begin with a SECTION"},
  };
  for (const auto& bad : cases) {
    TempDir temp;
    WriteFileBytes("in.dxf", bad.input);
    WriteFileBytes("out.dxf", "what was there");
    const Outcome run = RunWith({"in.dxf", "out.dxf"});
    EXPECT_EQ(1, run.status) << bad.message;
    EXPECT_EQ("dxfcomplete: " + bad.message + "\n", run.err);
    EXPECT_EQ("what was there", ReadFileBytes("out.dxf"));
    EXPECT_EQ((std::vector<std::string>{"in.dxf", "out.dxf"}), FileNames("."));
  }
}

// A misuse of the command line ends with status 2, a name that reaches no file with 1.
TEST(Refusal, CommandLineFaults) {
  TempDir temp;
  WriteFileBytes("in.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"in.dxf"}, "give INPUT and OUTPUT"},
      {{"in.dxf", "a.dxf", "b.dxf"}, "give INPUT and OUTPUT"},
      {{"--scale", "0", "in.dxf", "a.dxf"}, "--scale takes a positive number, not \"0\""},
      {{"--scale=1:50", "in.dxf", "a.dxf"}, "--scale takes a positive number, not \"1:50\""},
      {{"--z-from"}, "--z-from needs a value"},
      {{"--layers=", "in.dxf", "a.dxf"}, "--layers needs a value"},
      {{"-x", "in.dxf", "a.dxf"}, "unknown option -x"},
      {{"--bogus=1", "in.dxf", "a.dxf"}, "unknown option --bogus"},
      {{"--z-from", "--scale", "2", "in.dxf", "a.dxf"}, "--z-from needs a value"},
      {{"--z-from=", "ELEV", "in.dxf", "a.dxf"}, "--z-from needs a value"},
      {{"--z-from", " ", "in.dxf", "a.dxf"}, "--z-from needs a value"},  // a tag of blanks
      {{"missing.dxf", "a.dxf"}, "cannot read missing.dxf: File not found"},
      {{"--layers", "none.ndx", "in.dxf", "a.dxf"}, "cannot read none.ndx: File not found"},
      {{"in.dxf", "no/such/folder/a.dxf"}, "cannot write no/such/folder/a.dxf: Path not found"},
  };
  for (const auto& bad : cases) {
    const Outcome run = RunWith(bad.arguments);
    const bool usage = bad.message.find("cannot") == std::string::npos;
    EXPECT_EQ(usage ? 2 : 1, run.status) << bad.message;
    EXPECT_EQ("dxfcomplete: " + bad.message +
                  (usage ? " (dxfcomplete --help shows the usage)" : "") + "\n",
              run.err);
  }
  EXPECT_EQ((std::vector<std::string>{"in.dxf"}), FileNames("."));
}

TEST(Refusal, OutputReachingTheLayerTable) {
  TempDir temp;
  WriteFileBytes("in.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  WriteFileBytes("TNACADLA.NDX", "00 KEY LAYER CLR LT PEN\r\n");
  fs::create_symlink("TNACADLA.NDX", "link.ndx");
  const Outcome run = RunWith({"--layers", "tnacadla.ndx", "in.dxf", "link.ndx"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("dxfcomplete: OUTPUT link.ndx is the file tnacadla.ndx that is read\n", run.err);
}

// Both passes open INPUT again: a pipe or a FIFO is refused at once, never read empty or waited
// on (timeout turns a wait into a failure).
TEST(Refusal, InputThatCannotBeReadTwice) {
  TempDir temp;
  const std::string entities =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  WriteFileBytes("in.dxf", entities);
  WriteFileBytes("out.dxf", "what was there");
  ASSERT_EQ(0, RunCommand("mkfifo in.fifo").status);
  const std::string program = "timeout 10 " + std::string(DXFCOMPLETE_BINARY);
  const struct {
    std::string command, input;
  } cases[] = {
      {program + " in.fifo out.dxf 2>&1", "in.fifo"},
      {"cat in.dxf | " + program + " /dev/stdin out.dxf 2>&1", "/dev/stdin"},
  };
  for (const auto& bad : cases) {
    const auto run = RunCommand(bad.command);
    EXPECT_EQ(1, run.status) << bad.command;
    EXPECT_EQ("dxfcomplete: INPUT " + bad.input +
                  " is a pipe or a device; it is read twice, so give a file\n",
              run.output);
    EXPECT_EQ("what was there", ReadFileBytes("out.dxf"));
  }
  EXPECT_EQ((std::vector<std::string>{"in.dxf", "in.fifo", "out.dxf"}), FileNames("."));
}

// A stream buffer whose every write fails as fail does.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::function<void()> fail) : fail_(std::move(fail)) {}

 protected:
  int overflow(int) override {
    fail_();
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize) override {
    fail_();
    return 0;
  }

 private:
  std::function<void()> fail_;
};

// A failure that is not one of the run-time errors is reported too, with exit 1 (and the unwinding
// that removes a temporary file), not ended by an abort without a word.
TEST(Refusal, FailuresBeyondTheRunTimeErrors) {
  const struct {
    std::function<void()> fail;
    std::string report;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, "dxfcomplete: out of memory\n"},
      {[] { throw std::length_error("a length beyond all"); },
       "dxfcomplete: a length beyond all\n"},
  };
  for (const auto& failure : cases) {
    FailingBuffer buffer(failure.fail);
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit);  // the failure goes on out of the write, as it came
    std::ostringstream err;
    EXPECT_EQ(1, dxfcomplete::Run({"--help"}, out, err));
    EXPECT_EQ(failure.report, err.str());
  }
}

// The usage that cannot be written (a full disk) is said on stderr, with exit 1.
TEST(Refusal, UsageThatCannotBeWritten) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(1, dxfcomplete::Run({"--help"}, out, err));
  EXPECT_EQ("dxfcomplete: cannot write to standard output\n", err.str());
}

// Bytes of the input in a warning are shown, never sent to the terminal as they stand: a
// linetype's name, and the type of the entity a cut-off leaves out.
TEST(Warnings, UnprintableBytesAreShown) {
  TempDir temp;
  WriteFileBytes("in.dxf",
                 "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  6\r\nDA\x1b[2JSH\r\n"
                 "  0\r\nPO\x01NT\r\n  8\r\nA");
  const Outcome run = RunWith({"in.dxf", "out.dxf"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(
      "dxfcomplete: warning: in.dxf ends at line 12 without the end of its ENTITIES section; "
      "completed with the whole entities it holds; lines 9 to 12 (the PO\\x01NT that the end "
      "cuts short) left out\n"
      "dxfcomplete: the linetype DA\\x1B[2JSH has no standard pattern; it is defined as a "
      "continuous line\n",
      run.err);
}

// A Unix text file is completed as one: every line the program adds ends with LF alone.
TEST(LineEnds, UnixInputGivesUnixOutput) {
  TempDir temp;
  WriteFileBytes("in.dxf",
                 "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nA\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(0, RunWith({"in.dxf", "out.dxf"}).status);
  const std::string out = ReadFileBytes("out.dxf");
  EXPECT_EQ(std::string::npos, out.find('\r'));
  EXPECT_NE(std::string::npos, out.find("  2\nENTITIES\n0\nPOINT\n8\nA\n"));
  EXPECT_TRUE(out.ends_with("  0\nENDSEC\n  0\nEOF\n"));
}

// Extents near the largest numbers: the header and the view hold numbers a reader reads back,
// never inf, whether the width (across the origin) or the centre's sum (far out) overflows.
TEST(Extents, NearTheLargestNumbersNoneIsInf) {
  const struct {
    const char* what;
    const char *from, *to;
  } cases[] = {{"across the origin", "-1.7e308", "1.7e308"}, {"far out", "1.6e308", "1.7e308"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir temp;
    WriteFileBytes("in.dxf", std::string("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n") +
                                 " 10\r\n" + c.from + "\r\n 20\r\n" + c.from + "\r\n 11\r\n" +
                                 c.to + "\r\n 21\r\n" + c.to +
                                 "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    ASSERT_EQ(0, RunWith({"in.dxf", "out.dxf"}).status);
    const std::string text = ReadFileBytes("out.dxf");
    const std::string head = text.substr(0, text.find("ENTITIES"));
    std::istringstream lines(head);
    std::string code, value;
    int reals = 0;
    while (std::getline(lines, code) && std::getline(lines, value)) {
      const int number = std::stoi(code);
      if (number < 10 || number > 59) continue;  // the reals: points, sizes, angles
      ++reals;
      char* end = nullptr;
      const double read = std::strtod(value.c_str(), &end);
      EXPECT_TRUE(std::isfinite(read) && *end == '\r') << code << " " << value;
    }
    EXPECT_GT(reals, 30);
    EXPECT_NE(std::string::npos, head.find("$EXTMAX\r\n 10\r\n1.7e+308\r\n")) << head;
  }
}

}  // namespace
