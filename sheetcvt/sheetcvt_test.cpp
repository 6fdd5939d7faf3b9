// Whole runs of sheetcvt that a golden case cannot set up: links to its inputs, another run
// holding entity.sub, a symlink that leads nowhere, a source that ends at a read block's start.
#include "sheetcvt/sheetcvt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/test_support.h"
#include "textio/files.h"

namespace sheetcvt {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A fresh folder holding the inputs of the lines_and_arcs case: src.txf and tnacadla.ndx.
class Folder : public ::testing::Test {
 protected:
  Folder() { fs::copy(tarnel_test::DataDir() / "sheetcvt" / "lines_and_arcs" / "in", dir_.path()); }
  tarnel_test::TempDir dir_;
};

bool Holds(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The DXF pass opens its output after the source, tnacadla.ndx and entity.sub have all been
// read and closed: none of them may be replaced, by any spelling or link.
TEST_F(Folder, AnOutputThatReachesAFileTheRunHasReadIsRefusedAndTheFileKept) {
  fs::create_symlink("src.txf", "link.txf");
  fs::create_hard_link("src.txf", "hard.txf");
  const std::string source = tarnel_test::ReadFileBytes("src.txf");
  const std::string table = tarnel_test::ReadFileBytes("tnacadla.ndx");
  const struct {
    std::string commandTail;
    Lines script;
  } cases[] = {
      {"src.txf src.txf 50", {}},         {"src.txf .\\SRC.TXF 50", {}},
      {"src.txf link.txf 50", {}},        {"src.txf hard.txf 50", {}},
      {"src.txf TNACADLA.NDX 50", {}},    {"src.txf entity.sub 50", {}},
      {"", {"src.txf", "Src.Txf", "50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandTail.empty() ? "the dialogue" : c.commandTail);
    auto console = tarnel_test::MakeScriptedConsole("sheetcvt", c.script);
    EXPECT_EQ(1, sheetcvt::Run(*console, c.commandTail));
    EXPECT_TRUE(Holds(console.LogLines(), "File already open in sheetcvt"));
    EXPECT_EQ(source, tarnel_test::ReadFileBytes("src.txf"));
    EXPECT_EQ(table, tarnel_test::ReadFileBytes("tnacadla.ndx"));
  }
}

// Another run holds entity.sub: this one stops before it writes anything, and the other's
// records stay as they were.
TEST_F(Folder, ASecondRunInTheFolderIsRefusedBeforeItTouchesEntitySub) {
  tarnel_test::WriteFileBytes("entity.sub", "LN:\r\n");
  {
    textio::FileChannels firstRun;
    firstRun.LockFile("entity.sub");
    auto console = tarnel_test::MakeScriptedConsole("sheetcvt", {});
    EXPECT_EQ(1, sheetcvt::Run(*console, "src.txf out.dxf 50"));
    EXPECT_TRUE(Holds(console.LogLines(), "Permission denied in sheetcvt"));
    EXPECT_EQ("LN:\r\n", tarnel_test::ReadFileBytes("entity.sub"));
    EXPECT_FALSE(fs::exists("OUT.DXF"));
  }
  auto console = tarnel_test::MakeScriptedConsole("sheetcvt", {});
  EXPECT_EQ(0, sheetcvt::Run(*console, "src.txf out.dxf 50"));
  EXPECT_TRUE(fs::exists("OUT.DXF"));
}

// A source name that is a symlink leading nowhere is reported missing: its target is not
// created elsewhere, and the link, which the test did not make, is not deleted.
TEST_F(Folder, DialogueOnASymlinkThatLeadsNowhereCreatesAndDeletesNothing) {
  fs::create_directory("elsewhere");
  fs::create_symlink("elsewhere/gone.txf", "gone.txf");
  auto console = tarnel_test::MakeScriptedConsole(
      "sheetcvt", {"gone.txf", "out.dxf", "nosuch.txf", "out.dxf", "src.txf", "out.dxf", "50"});
  EXPECT_EQ(0, sheetcvt::Run(*console, ""));
  for (const char* name : {"gone.txf", "nosuch.txf"}) {
    EXPECT_TRUE(Holds(console.LogLines(),
                      std::string("!! File ") + name + " does not exist - Try again ...."))
        << name;
  }
  EXPECT_TRUE(fs::is_symlink("gone.txf"));
  EXPECT_FALSE(fs::exists("elsewhere/gone.txf"));
  EXPECT_FALSE(fs::exists("nosuch.txf"));  // the one the test created, deleted again
  EXPECT_TRUE(fs::exists("out.dxf"));
}

// A source whose data ends by a Ctrl+Z at the start of a read block, right after a record's
// line: the line kept across the end test is written again as it was, and nothing after the
// Ctrl+Z reaches entity.sub or the DXF file.
constexpr std::size_t kBlock = 32 * 1024;  // what a channel reads at a time

// A header, lines outside any record, and an arc record cut short after its first payload
// line, whose CR LF are the last bytes of the first read block.
std::string SourceFillingOneBlock() {
  std::string bytes = "Drawing scale: 50\r\nUnits (1 = feet): 1\r\n";
  const std::string record = "ET:\r\nAR:\r\nLayer: CL\r\n";
  while (bytes.size() + 64 + record.size() < kBlock) bytes += std::string(60, '-') + "\r\n";
  bytes += std::string(kBlock - bytes.size() - record.size() - 2, '-') + "\r\n" + record;
  return bytes;
}

struct Outputs {
  std::string entities;
  std::string dxf;
};

Outputs Convert(const std::string& source) {
  tarnel_test::TempDir dir;
  tarnel_test::WriteDosLines("tnacadla.ndx",
                             tarnel_test::ReadDataLines(tarnel_test::DataDir() /
                                                        "sheetcvt/lines_and_arcs/in/tnacadla.ndx"));
  tarnel_test::WriteFileBytes("src.txf", source);
  auto console = tarnel_test::MakeScriptedConsole("sheetcvt", {});
  EXPECT_EQ(0, sheetcvt::Run(*console, "src.txf out.dxf 50"));
  return {tarnel_test::ReadFileBytes("entity.sub"), tarnel_test::ReadFileBytes("OUT.DXF")};
}

TEST(SourceEnd, NothingAfterACtrlZAtABlockStartReachesTheOutputs) {
  const std::string source = SourceFillingOneBlock();
  ASSERT_EQ(kBlock, source.size());
  const Outputs ended = Convert(source);
  EXPECT_EQ(0u, ended.entities.find("AR:\r\nLayer: CL\r\nLayer: CL\r\n"));
  std::string after = "\x1a";
  while (after.size() < 2 * kBlock) after += "AFTER THE END ";
  const Outputs cut = Convert(source + after);
  EXPECT_EQ(ended.entities, cut.entities);
  EXPECT_EQ(ended.dxf, cut.dxf);
  EXPECT_EQ(std::string::npos, cut.entities.find("AFTER"));
}

}  // namespace
}  // namespace sheetcvt
