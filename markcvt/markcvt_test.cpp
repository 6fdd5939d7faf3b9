// Whole runs of markcvt besides its golden cases: refusals of outputs that reach an input,
// attribute values read back by ezdxf, and the real program with keys piped.
#include "markcvt/markcvt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using tarnel_test::AppendFileBytes;
using tarnel_test::ExpectDxfReadable;
using tarnel_test::LineDiff;
using tarnel_test::MakeScriptedConsole;
using tarnel_test::ReadDosLines;
using tarnel_test::ReadFileBytes;
using tarnel_test::ReplaceWithCopy;
using tarnel_test::TempDir;
using tarnel_test::WriteDosLines;

// INSERT, ATTRIB and SEQEND counts of a point block file: three attributes per point.
std::map<std::string, int> PointBlockCounts(const std::vector<std::string>& lines) {
  int inserts = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == "INSERT" && lines[i - 1] == "  0") ++inserts;
  }
  if (inserts == 0) return {};
  return {{"INSERT", inserts}, {"ATTRIB", 3 * inserts}, {"SEQEND", inserts}};
}

const std::vector<std::string> kThreePoints = {
    "PT,NORTH,EAST,ELEV,DESC",
    "1,5000.25,2000.5,101.379,edge of pavement",
    "2,5010,2010,100,IP 10+50",
    "3,5020,2020,-3.456,",
};

TEST(Markcvt, RefusesATargetThatNamesTheSource) {
  for (const char* target : {"pts.txt", "PTS.TXT", "./sub/../pts.txt", "sub\\..\\Pts.Txt"}) {
    SCOPED_TRACE(target);
    TempDir temp;
    fs::create_directory("sub");
    WriteDosLines("DC_LAYER", {});
    WriteDosLines("pts.txt", kThreePoints);
    const std::string before = ReadFileBytes("pts.txt");
    auto console = MakeScriptedConsole("markcvt", {"N", "Y"});
    EXPECT_EQ(1, markcvt::Run(*console, std::string("pts.txt ") + target + " 50 .08 2"));
    EXPECT_EQ("File already open in markcvt", console.LogLines().back());
    EXPECT_EQ(before, ReadFileBytes("pts.txt"));
  }
}

// The description table and the point file are read before anything is written: neither the
// target nor the printer file may replace or extend them, whatever the spelling.
TEST(Markcvt, NeitherTargetNorPrinterMayReachAFileTheRunHasRead) {
  const struct {
    const char* target;
    const char* printer;
  } cases[] = {
      {"dc_layer", ""},          {"./DC_Layer", ""},         {"points.dxf", "pts.txt"},
      {"points.dxf", "PTS.TXT"}, {"points.dxf", "DC_LAYER"}, {"points.dxf", "link.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + ", printer " + c.printer);
    TempDir temp;
    WriteDosLines("DC_LAYER", {"IP,IRON PIN"});
    WriteDosLines("pts.txt", kThreePoints);
    fs::create_symlink("pts.txt", "link.txt");
    const std::string table = ReadFileBytes("DC_LAYER"), points = ReadFileBytes("pts.txt");
    auto console = MakeScriptedConsole("markcvt", {"N", "Y"}, c.printer);
    EXPECT_EQ(1, markcvt::Run(*console, std::string("pts.txt ") + c.target + " 50 .08 2"));
    EXPECT_EQ("File already open in markcvt", console.LogLines().back());
    EXPECT_EQ(table, ReadFileBytes("DC_LAYER"));
    EXPECT_EQ(points, ReadFileBytes("pts.txt"));
    EXPECT_FALSE(fs::exists("POINTS.DXF"));
  }
}

// A source changed after the layer table was built (while the user reviewed it) would give a
// DXF file of points and layers the table never showed: the run stops before the target is
// made, whether the file was rewritten in place or replaced by another of the same bytes.
TEST(Markcvt, SourceChangedSinceTheTableIsRefusedBeforeTheDxfPass) {
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a point added", [] { AppendFileBytes("pts.txt", "4,5030,2030,99,TREE\r\n"); }},
      {"replaced", [] { ReplaceWithCopy("pts.txt"); }},
      {"removed", [] { fs::remove("pts.txt"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir temp;
    WriteDosLines("DC_LAYER", {});
    WriteDosLines("pts.txt", kThreePoints);
    auto console = MakeScriptedConsole("markcvt", {"N", "Y"});
    console.WhenScreenShows("Writing DXF file", c.change);
    EXPECT_EQ(1, markcvt::Run(*console, "pts.txt out.dxf 50 .08 2"));
    EXPECT_EQ((std::vector<std::string>{"Device I/O error in markcvt",
                                        "  PTS.TXT: it changed since the run first read it"}),
              console.ErrorLines());
    EXPECT_FALSE(fs::exists("OUT.DXF"));
  }
}

// The lines a command writes on its stdout.
std::vector<std::string> CommandOutput(const std::string& command) {
  return tarnel_test::SplitAt(tarnel_test::RunCommand(command).output, "\n");
}

TEST(Markcvt, AttributeValuesReadBackByEzdxf) {
  TempDir temp;
  WriteDosLines("DC_LAYER", {"EDGE OF PAVEMENT                       ep"});
  WriteDosLines("pts.txt", kThreePoints);
  auto console = MakeScriptedConsole("markcvt", {"N", "Y"});
  ASSERT_EQ(0, markcvt::Run(*console, "pts.txt out.dxf 50 0.08 2 misc 1"));
  const std::vector<std::string> lines = ReadDosLines("OUT.DXF");
  ASSERT_EQ(218u, lines.size());
  EXPECT_EQ((std::vector<std::string>{"  8", "ONE", "0", "ENDSEC", "0", "EOF"}),
            std::vector<std::string>(lines.end() - 6, lines.end()));
  ExpectDxfReadable("OUT.DXF", PointBlockCounts(lines), false);

  const std::string python = tarnel_test::PythonWithEzdxf();
  if (python.empty()) GTEST_SKIP() << "ezdxf is not installed";
  std::ofstream("read.py") << R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for insert in doc.modelspace().query("INSERT"):
    print(insert.dxf.name, insert.dxf.layer, "%.6f %.6f %.9f" % (insert.dxf.insert.x,
          insert.dxf.insert.y, insert.dxf.xscale))
    for attrib in insert.attribs:
        print(" ", attrib.dxf.tag, attrib.dxf.layer, repr(attrib.dxf.text),
              "%.6f %.6f %.9f" % (attrib.dxf.insert.x, attrib.dxf.insert.y, attrib.dxf.height))
)";
  EXPECT_EQ("", LineDiff(
                    {
                        "POINT EP 2000.500000 5000.250000 48.019206610",
                        "  ELEV ELEV '101.37' 2000.500000 4990.646159 3.999999911",
                        "  POINT PNTS '1' 2000.500000 5005.051921 3.999999911",
                        "  DESC DESC 'edge of pavement' 2005.301921 4997.849040 3.999999911",
                        "POINT STATION 2010.000000 5010.000000 48.019206610",
                        "  ELEV ELEV '100.00' 2010.000000 5000.396159 3.999999911",
                        "  POINT PNTS '2' 2010.000000 5014.801921 3.999999911",
                        "  DESC DESC 'IP 10+50' 2014.801921 5007.599040 3.999999911",
                        "POINT MISC 2020.000000 5020.000000 48.019206610",
                        "  ELEV ELEV '-3.45' 2020.000000 5010.396159 3.999999911",
                        "  POINT PNTS '3' 2020.000000 5024.801921 3.999999911",
                        "  DESC DESC '' 2024.801921 5017.599040 3.999999911",
                    },
                    CommandOutput(python + " read.py OUT.DXF 2>&1")));
}

// The real program, its keys piped and its screen redirected.
struct ProgramRun {
  int status = -1;
  std::vector<std::string> output;
};

// The keys come from a file; feed, when given, is a pipeline whose output the program gets on
// descriptor 3.
ProgramRun RunProgram(const std::string& keys, const std::string& arguments,
                      const std::string& feed = "") {
  std::ofstream("keys") << keys;
  const std::string program = std::string(MARKCVT_BINARY) + " " + arguments;
  ProgramRun run;
  run.output = CommandOutput((feed.empty() ? program : feed + " | " + program + " 3<&0") +
                             " <keys 2>stderr.txt; echo $?");
  if (!run.output.empty()) {
    run.status = std::stoi(run.output.back());
    run.output.pop_back();
  }
  return run;
}

// The real program in a fresh directory holding an empty DC_LAYER and three points.
class MarkcvtProgram : public testing::Test {
 protected:
  MarkcvtProgram() {
    WriteDosLines("DC_LAYER", {});
    WriteDosLines("pts.txt", kThreePoints);
  }
  TempDir temp_;
};

TEST_F(MarkcvtProgram, AcceptsTheTableFromPipedKeys) {
  const ProgramRun run = RunProgram("NY", "pts.txt out.dxf 50 0.08 2 misc 1");
  EXPECT_EQ(0, run.status);
  ASSERT_FALSE(run.output.empty());
  EXPECT_EQ("File OUT.DXF is now ready to import into AutoCAD", run.output.back());
  EXPECT_EQ(218u, ReadDosLines("OUT.DXF").size());
  ExpectDxfReadable("OUT.DXF", PointBlockCounts(ReadDosLines("OUT.DXF")), false);
  EXPECT_TRUE(fs::exists("printer.txt"));
  EXPECT_EQ("", ReadFileBytes("stderr.txt"));
}

TEST_F(MarkcvtProgram, EndOfKeysInTheReviewIsReportedNotAwaited) {
  const ProgramRun run = RunProgram("Nx", "pts.txt out.dxf 50 0.08 2 misc 1");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Input past end of file in markcvt\n", ReadFileBytes("stderr.txt"));
  EXPECT_FALSE(fs::exists("OUT.DXF"));
}

// A pipe hands its points to the building pass only: read again it would give none, and an empty
// drawing would be reported ready to import. The run stops before the target is created.
TEST_F(MarkcvtProgram, RefusesAPipedSourceBeforeItsReview) {
  const ProgramRun run = RunProgram("NY", "/dev/fd/3 out.dxf 50 0.08 2 misc 1", "cat pts.txt");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "Source file cannot be read twice in markcvt\n"
      "  /DEV/FD/3: a pipe or a device, which gives its lines only once\n",
      ReadFileBytes("stderr.txt"));
  EXPECT_FALSE(fs::exists("OUT.DXF"));
  // Refused before its first point is read: no listing waits for a review.
  EXPECT_FALSE(fs::exists("printer.txt"));
}

TEST_F(MarkcvtProgram, PrinterNamedByTheEnvironment) {
  const ProgramRun run = RunProgram("NY", "pts.txt out.dxf 50 0.08 2 misc 1");
  ASSERT_EQ(0, run.status);
  const std::string listing = ReadFileBytes("printer.txt");
  fs::remove("printer.txt");
  setenv("TARNEL_PRINTER", "listing.prn", 1);
  const ProgramRun named = RunProgram("NY", "pts.txt out.dxf 50 0.08 2 misc 1");
  unsetenv("TARNEL_PRINTER");
  EXPECT_EQ(0, named.status);
  EXPECT_FALSE(fs::exists("printer.txt"));
  EXPECT_EQ(listing, ReadFileBytes("listing.prn"));
}

}  // namespace
