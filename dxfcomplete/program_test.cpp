// The real dxfcomplete program: its answers, signals and a changing INPUT while it writes,
// closed stderr, and what stands at OUTPUT.
#include <gtest/gtest.h>

#include "dxfcomplete/test_runs.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using dxfcomplete_test::ExpectWholeDrawing;
using dxfcomplete_test::Outcome;
using dxfcomplete_test::RunWith;
using tarnel_test::FileNames;
using tarnel_test::ReadFileBytes;
using tarnel_test::RunCommand;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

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
