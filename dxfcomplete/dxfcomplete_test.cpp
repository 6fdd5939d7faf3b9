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

// A file cut off keeps its whole entities only: those that a group 0 after them closes. The
// entity the end cuts short is left out (a LINE without its end point would be read to 0,0, an
// INSERT without its name as a block of none), and so is a group code left without its value.
// A file cut after its ENDSEC is completed the same way, and bytes after EOF are ignored; each
// is said with the lines left out.
TEST(CutOff, WholeEntitiesOnly) {
  const std::string head = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  const std::string point = "  0\r\nPOINT\r\n  8\r\nA\r\n 10\r\n1\r\n 20\r\n2\r\n";  // lines 5-12
  const std::string text = head + point + "  0\r\nTEXT\r\n  8\r\nSTREET-NAMES\r\n";
  const std::string polyline =
      head +
      "  0\r\nPOLYLINE\r\n  8\r\nLOTS\r\n 66\r\n     1\r\n  0\r\nVERTEX\r\n"
      "  8\r\nLOTS\r\n 10\r\n1\r\n 20\r\n2\r\n  0\r\nVERTEX\r\n  8\r\nLOTS\r\n";
  const std::string end = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  const std::string cutShort =
      "without the end of its ENTITIES section; completed with the whole "
      "entities it holds; ";
  const struct {
    const char* what;
    std::string input;
    std::string warning;   // after "in.dxf ends at line "; empty: none
    std::string entities;  // as the completed file ends
  } cases[] = {
      {"in the middle of a value", text.substr(0, text.size() - 6),
       "16 " + cutShort + "lines 13 to 16 (the TEXT that the end cuts short) left out",
       point + end},
      {"between the value and its line feed", text.substr(0, text.size() - 1),
       "16 " + cutShort + "lines 13 to 16 (the TEXT that the end cuts short) left out",
       point + end},
      {"after a group code", head + point + "  0\r\nTEXT\r\n  8\r\n",
       "15 " + cutShort + "lines 13 to 15 (the TEXT that the end cuts short) left out",
       point + end},
      {"after a whole value", text,
       "16 " + cutShort + "lines 13 to 16 (the TEXT that the end cuts short) left out",
       point + end},
      {"in the middle of a group 0's value", head + point + "  0\r\nTE",
       "14 " + cutShort + "lines 13 and 14 (a group code and part of its value) left out",
       point + end},
      {"after a group 0's code", head + point + "  0\r\n",
       "13 " + cutShort + "line 13 (a group code, or part of one, without its value) left out",
       point + end},
      {"in the middle of a group code", head + point + "  0\r\nPOINT\r\n  8\r\nA\r\n  ",
       "17 " + cutShort + "lines 13 to 17 (the POINT that the end cuts short) left out",
       point + end},
      {"inside a POLYLINE, in the middle of a value", polyline + " 10\r\n1",
       "24 " + cutShort + "lines 19 to 24 (the VERTEX that the end cuts short) left out",
       "  0\r\nVERTEX\r\n  8\r\nLOTS\r\n 10\r\n1\r\n 20\r\n2\r\n  0\r\nSEQEND\r\n  8\r\nLOTS\r\n" +
           end},
      // The entities' ENDSEC is whole without its line end; only the EOF is missing.
      {"after ENDSEC without its line end", text + "  0\r\nENDSEC",
       "18 without its EOF; completed with the entities it holds", "STREET-NAMES\r\n" + end},
      {"in the middle of EOF", text + "  0\r\nENDSEC\r\n  0\r\nEO",
       "20 without its EOF; completed with the entities it holds; lines 19 and 20 (a group code "
       "and part of its value) left out",
       "STREET-NAMES\r\n" + end},
      {"after EOF's code", text + "  0\r\nENDSEC\r\n  0\r\n",
       "19 without its EOF; completed with the entities it holds; line 19 (a group code, or part "
       "of one, without its value) left out",
       "STREET-NAMES\r\n" + end},
      {"a whole file whose EOF lacks its line end", text + end.substr(0, end.size() - 2), "",
       "STREET-NAMES\r\n" + end},
  };
  for (const auto& c : cases) {
    TempDir temp;
    WriteFileBytes("in.dxf", c.input);
    const Outcome run = RunWith({"in.dxf", "out.dxf"});
    EXPECT_EQ(0, run.status) << c.what;
    EXPECT_EQ(
        c.warning.empty() ? "" : "dxfcomplete: warning: in.dxf ends at line " + c.warning + "\n",
        run.err)
        << c.what;
    const std::string out = ReadFileBytes("out.dxf");
    EXPECT_TRUE(out.ends_with(c.entities)) << c.what << ":\n" << out;
    EXPECT_EQ(std::string::npos, out.find("STREET-N\r")) << c.what;
    ExpectWholeDrawing("out.dxf", "in.dxf", "");
  }
}

// What follows EOF (a second drawing, Ctrl+Z, a bad group) is no part of the drawing: ignored,
// and said.
TEST(CutOff, BytesAfterEofIgnored) {
  const std::string whole = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  for (const std::string after :
       {"\x1a", "x8\r\n", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", "  0\r\n"}) {
    TempDir temp;
    WriteFileBytes("in.dxf", whole + after);
    const Outcome run = RunWith({"in.dxf", "out.dxf"});
    EXPECT_EQ(0, run.status) << after;
    EXPECT_EQ(
        "dxfcomplete: warning: in.dxf goes on after its EOF (line 7); what follows is "
        "ignored\n",
        run.err);
    EXPECT_TRUE(ReadFileBytes("out.dxf").ends_with("ENTITIES\r\n" + whole.substr(29)));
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

// $1 the program, $2 what befalls its run once it writes its temporary file (so in its second
// pass, before its rename), with $pid the run: the run is stopped, that is done, and the run let
// go on; its status and its stderr are printed. A run that ends before it is seen is tried again.
// A shell starts a program in the background with SIGINT ignored; env gives it back.
constexpr char kInterfere[] =
    R"(seen() { for f in .out.*.tmp.dxf; do [ -s "$f" ] && return 0; done; return 1; }
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  cp was.dxf out.dxf
  env --default-signal=INT "$1" big.dxf out.dxf 2>err.txt & pid=$!
  while ! seen && cmp -s was.dxf out.dxf; do :; done
  kill -STOP $pid
  if seen; then
    eval "$2"; kill -CONT $pid; wait $pid; echo $?; cat err.txt; rm err.txt; exit
  fi
  kill -CONT $pid; wait $pid
done
echo never caught writing
)";

// A file of points large enough that a run can be caught writing.
void WriteBigInput() {
  const std::string point = "  0\r\nPOINT\r\n  8\r\nA\r\n 10\r\n1.5\r\n 20\r\n2.5\r\n";
  std::string big = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  big.reserve(point.size() * 1000000 + 100);
  for (int i = 0; i < 1000000; ++i) big += point;
  big += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  WriteFileBytes("big.dxf", big);
}

std::string Interfere(const std::string& action) {
  return RunCommand("timeout 120 sh interfere.sh '" + std::string(DXFCOMPLETE_BINARY) + "' '" +
                    action + "'")
      .output;
}

// A run ended by SIGINT, SIGTERM or SIGHUP while it writes leaves OUTPUT as it was and no
// temporary file.
TEST(Program, SignalLeavesOutputAsItWasAndNoTemporaryFile) {
  TempDir temp;
  WriteBigInput();
  WriteFileBytes("was.dxf", "what was there");
  WriteFileBytes("interfere.sh", kInterfere);
  const struct {
    std::string name;
    int status;  // as the shell reports an end by the signal
  } signals[] = {{"INT", 130}, {"TERM", 143}, {"HUP", 129}};
  for (const auto& signal : signals) {
    SCOPED_TRACE(signal.name);
    EXPECT_EQ(std::to_string(signal.status) + "\n", Interfere("kill -" + signal.name + " $pid"));
    EXPECT_TRUE(ReadFileBytes("out.dxf") == "what was there");
    EXPECT_EQ((std::vector<std::string>{"big.dxf", "interfere.sh", "out.dxf", "was.dxf"}),
              FileNames("."));
  }
}

// INPUT changed while the run reads it (grown, touched, replaced by another file) fails the run
// with exit 1: the drawing would be half old, half new. OUTPUT stays as it was.
TEST(Program, InputChangedDuringTheRun) {
  TempDir temp;
  WriteFileBytes("was.dxf", "what was there");
  WriteFileBytes("interfere.sh", kInterfere);
  for (const char* change : {"echo >>big.dxf", "touch -d tomorrow big.dxf",
                             "cp big.dxf new.dxf && mv new.dxf big.dxf"}) {
    SCOPED_TRACE(change);
    WriteBigInput();
    EXPECT_EQ("1\ndxfcomplete: cannot read big.dxf: it changed while the run read it\n",
              Interfere(change));
    EXPECT_TRUE(ReadFileBytes("out.dxf") == "what was there");
    EXPECT_EQ((std::vector<std::string>{"big.dxf", "interfere.sh", "out.dxf", "was.dxf"}),
              FileNames("."));
  }
}

// With stderr closed the warnings go nowhere, never into the drawing that took descriptor 2.
TEST(Program, ClosedStderrKeepsWarningsOutOfTheDrawing) {
  TempDir temp;
  WriteFileBytes("in.dxf",
                 "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  6\r\nFENCE\r\n 10\r\n0\r\n"
                 " 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  EXPECT_EQ(0, RunCommand(std::string(DXFCOMPLETE_BINARY) + " in.dxf out.dxf 2>&-").status);
  const std::string out = ReadFileBytes("out.dxf");
  EXPECT_EQ(std::string::npos, out.find("warning")) << out.substr(0, 200);
  EXPECT_TRUE(out.starts_with("  0\r\nSECTION\r\n"));
  ExpectWholeDrawing("out.dxf", "in.dxf", "");
}

// What stands at OUTPUT: anything but a regular file (or a link to one) is refused before a byte
// is written; a dangling link makes the file it names; a file with other hard links is written
// in place, so that they all show the drawing; a name as long as the system allows is written.
TEST(Output, WhatStandsThere) {
  const std::string entities =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  const std::string refused =
      " is not a regular file (a folder, a device or a pipe); give a file\n";
  {
    TempDir temp;
    WriteFileBytes("in.dxf", entities);
    ASSERT_EQ(0, RunCommand("mkfifo out.fifo && mkdir folder && ln -s out.fifo link.dxf").status);
    std::vector<std::string> outputs = {"out.fifo", "folder", "link.dxf"};
    if (RunCommand("mknod null.dxf c 1 3 2>/dev/null").status == 0) outputs.push_back("null.dxf");
    for (const std::string& output : outputs) {
      const Outcome run = RunWith({"in.dxf", output});
      EXPECT_EQ(1, run.status) << output;
      EXPECT_EQ("dxfcomplete: OUTPUT " + output + refused, run.err);
    }
    EXPECT_EQ(0, RunCommand("test -p out.fifo && test -p link.dxf").status);
    if (outputs.size() == 4) {
      EXPECT_EQ(0, RunCommand("test -c null.dxf").status);
    }
  }
  TempDir temp;
  WriteFileBytes("in.dxf", entities);
  fs::create_symlink("made/there.dxf", "dangling.dxf");
  fs::create_directory("made");
  WriteFileBytes("linked.dxf", "what was there");
  fs::create_hard_link("linked.dxf", "other-name.dxf");
  const std::string longName = std::string(251, 'n') + ".dxf";
  for (const std::string& output :
       {std::string("dangling.dxf"), std::string("linked.dxf"), longName}) {
    const Outcome run = RunWith({"in.dxf", output});
    EXPECT_EQ(0, run.status) << run.err;
  }
  EXPECT_TRUE(fs::is_symlink("dangling.dxf"));
  EXPECT_TRUE(ReadFileBytes("made/there.dxf").ends_with("ENTITIES\r\n" + entities.substr(29)));
  EXPECT_TRUE(fs::equivalent("linked.dxf", "other-name.dxf"));
  EXPECT_EQ(ReadFileBytes("made/there.dxf"), ReadFileBytes("other-name.dxf"));
  EXPECT_EQ(ReadFileBytes("made/there.dxf"), ReadFileBytes(longName));
  EXPECT_EQ((std::vector<std::string>{"dangling.dxf", "in.dxf", "linked.dxf", "made", longName,
                                      "other-name.dxf"}),
            FileNames("."));
}

}  // namespace
