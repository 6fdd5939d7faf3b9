// Whole runs of sheetcvt in a folder that a golden case cannot set up: links to its inputs,
// another run holding entity.sub, a symlink that leads nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sheetcvt/sheetcvt.h"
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

}  // namespace
}  // namespace sheetcvt
