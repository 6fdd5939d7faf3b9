// Whole runs of dxfcomplete: golden cases in-process (each completed file also read back by
// the DXF readers), the refusals of bad input, and the real program through a pipe.
#include "dxfcomplete/dxfcomplete.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>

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

struct Outcome {
  int status;
  std::string out, err;
};

Outcome RunWith(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = dxfcomplete::Run(arguments, out, err);
  return {status, out.str(), err.str()};
}

fs::path CasesDir() { return DataDir() / "dxfcomplete"; }

bool IsDxfName(const std::string& name) {
  return name.size() > 4 && (name.ends_with(".dxf") || name.ends_with(".DXF"));
}

// The completed file opens on its own in ezdxf and GDAL, with the entities of its input (of an
// input cut off, which no reader takes, not compared).
void ExpectWholeDrawing(const fs::path& completed, const fs::path& input, std::string_view zTag) {
  if (tarnel_test::PythonWithEzdxf().empty()) {
    std::printf("[ SKIPPED  ] ezdxf is not installed; %s not read back\n", completed.c_str());
    return;
  }
  const std::string checker = (fs::path(TARNEL_SOURCE_DIR) / "tools" / "check_dxf.py").string();
  std::string command = tarnel_test::PythonWithEzdxf() + " '" + checker + "' --complete";
  if (ReadFileBytes(input).ends_with("EOF\r\n")) {
    command += " --same-as '" + fs::absolute(input).string() + "'";
  }
  if (!zTag.empty()) command += " --z-from " + std::string(zTag);
  const auto read = RunCommand(command + " '" + fs::absolute(completed).string() + "' 2>&1");
  EXPECT_TRUE(read.status == 0 || read.status == 77) << read.output;
}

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
      // An odd number of lines in a file that is not cut off: its entities end.
      {"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n  0\r\n",
       "in.dxf line 9: the file ends after a group code, without its value"},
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
      {{"missing.dxf", "a.dxf"}, "cannot read missing.dxf: File not found"},
      {{"--layers", "none.ndx", "in.dxf", "a.dxf"}, "cannot read none.ndx: File not found"},
      {{"in.dxf", "no/such/folder/a.dxf"}, "cannot write no/such/folder/a.dxf: File not found"},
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

// A file cut off inside its entities keeps the whole groups before its end: a last line
// without its line end may be the start of any value ("STREET-N" of "STREET-NAMES") and is
// dropped, and so is a group code left without its value. An entity left without some of its
// groups is kept as it stands: readers take the groups it lacks at their defaults.
TEST(CutOff, WholeGroupsBeforeTheEnd) {
  const std::string head = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  const std::string text = head + "  0\r\nTEXT\r\n  8\r\nSTREET-NAMES\r\n";
  const std::string polyline =
      head + "  0\r\nPOLYLINE\r\n  8\r\nLOTS\r\n 66\r\n     1\r\n  0\r\nVERTEX\r\n  8\r\nLOTS\r\n";
  const std::string end = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  const std::string kCodeAndPart = "lines 7 and 8 (a group code and part of its value)";
  const std::string kCodeAlone = "line 7 (a group code, or part of one, without its value)";
  const struct {
    const char* what;
    std::string input;
    int lastLine;          // 0: no warning
    std::string dropped;   // what the warning says was left out after lastLine
    std::string entities;  // as the completed file ends
  } cases[] = {
      {"in the middle of a value", text.substr(0, text.size() - 6), 6, kCodeAndPart,
       "  0\r\nTEXT\r\n" + end},
      {"between the value and its line feed", text.substr(0, text.size() - 1), 6, kCodeAndPart,
       "  0\r\nTEXT\r\n" + end},
      {"after a group code", head + "  0\r\nTEXT\r\n  8\r\n", 6, kCodeAlone,
       "  0\r\nTEXT\r\n" + end},
      {"in the middle of a group code", head + "  0\r\nTEXT\r\n  ", 6, kCodeAlone,
       "  0\r\nTEXT\r\n" + end},
      {"after a value", text, 8, "", "STREET-NAMES\r\n" + end},
      {"inside a POLYLINE, in the middle of a value", polyline + " 10\r\n1", 14,
       "lines 15 and 16 (a group code and part of its value)",
       "  0\r\nVERTEX\r\n  8\r\nLOTS\r\n  0\r\nSEQEND\r\n  8\r\nLOTS\r\n" + end},
      // The entities' ENDSEC is whole without its line end; only the EOF is missing.
      {"after ENDSEC without its line end", text + "  0\r\nENDSEC", 10, "",
       "STREET-NAMES\r\n" + end},
      {"a whole file whose EOF lacks its line end", text + end.substr(0, end.size() - 2), 0, "",
       "STREET-NAMES\r\n" + end},
  };
  for (const auto& c : cases) {
    TempDir temp;
    WriteFileBytes("in.dxf", c.input);
    const Outcome run = RunWith({"in.dxf", "out.dxf"});
    EXPECT_EQ(0, run.status) << c.what;
    EXPECT_EQ(c.lastLine == 0
                  ? ""
                  : "dxfcomplete: warning: in.dxf ends at line " + std::to_string(c.lastLine) +
                        " without the end of its ENTITIES section; completed with the entities "
                        "it holds" +
                        (c.dropped.empty() ? "" : "; " + c.dropped + " left out") + "\n",
              run.err)
        << c.what;
    const std::string out = ReadFileBytes("out.dxf");
    EXPECT_TRUE(out.ends_with(c.entities)) << c.what << ":\n" << out;
    EXPECT_EQ(std::string::npos, out.find("STREET-N\r")) << c.what;
    ExpectWholeDrawing("out.dxf", "in.dxf", "");
  }
}

TEST(Program, AnswersHelpAndVersionOnStdout) {
  const auto help = RunCommand(std::string(DXFCOMPLETE_BINARY) + " --help");
  EXPECT_EQ(0, help.status);
  EXPECT_TRUE(help.output.starts_with("Usage: dxfcomplete [--layers FILE]")) << help.output;
  const auto version = RunCommand(std::string(DXFCOMPLETE_BINARY) + " --version");
  EXPECT_EQ(0, version.status);
  EXPECT_TRUE(version.output.starts_with("dxfcomplete (Tarnel export tools) ")) << version.output;
  const auto bad = RunCommand(std::string(DXFCOMPLETE_BINARY) + " 2>&1");
  EXPECT_EQ(2, bad.status);
  EXPECT_EQ("dxfcomplete: give INPUT and OUTPUT (dxfcomplete --help shows the usage)\n",
            bad.output);
}

// A run ended by SIGINT, SIGTERM or SIGHUP while it writes leaves OUTPUT as it was and no
// temporary file. Each run is stopped once its temporary file is seen (so before its rename), then
// signalled and let go on; a run that ends before it is seen is tried again.
TEST(Program, SignalLeavesOutputAsItWasAndNoTemporaryFile) {
  TempDir temp;
  const std::string point = "  0\r\nPOINT\r\n  8\r\nA\r\n 10\r\n1.5\r\n 20\r\n2.5\r\n";
  std::string big = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  big.reserve(point.size() * 1000000 + 100);
  for (int i = 0; i < 1000000; ++i) big += point;
  big += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  WriteFileBytes("big.dxf", big);
  WriteFileBytes("was.dxf", "what was there");
  // $1 the program, $2 the signal. A shell starts a program in the background with SIGINT
  // ignored; env gives it back.
  WriteFileBytes("stop.sh", R"(for attempt in 1 2 3 4 5 6 7 8 9 10; do
  cp was.dxf out.dxf
  env --default-signal=INT "$1" big.dxf out.dxf & pid=$!
  while ! ls .out.dxf.*.tmp >/dev/null 2>&1 && cmp -s was.dxf out.dxf; do :; done
  kill -STOP $pid
  if ls .out.dxf.*.tmp >/dev/null 2>&1; then
    kill -$2 $pid; kill -CONT $pid; wait $pid; echo $?; exit
  fi
  kill -CONT $pid; wait $pid
done
echo never caught writing
)");
  const struct {
    std::string name;
    int status;  // as the shell reports an end by the signal
  } signals[] = {{"INT", 130}, {"TERM", 143}, {"HUP", 129}};
  for (const auto& signal : signals) {
    SCOPED_TRACE(signal.name);
    const auto run = RunCommand("timeout 120 sh stop.sh '" + std::string(DXFCOMPLETE_BINARY) +
                                "' " + signal.name + " 2>/dev/null");
    EXPECT_EQ(std::to_string(signal.status) + "\n", run.output);
    EXPECT_EQ("what was there", ReadFileBytes("out.dxf"));
    EXPECT_EQ((std::vector<std::string>{"big.dxf", "out.dxf", "stop.sh", "was.dxf"}),
              FileNames("."));
  }
}

}  // namespace
