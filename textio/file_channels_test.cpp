// File channels on small fixtures: modes, files in use by any name, the existence test,
// symlinks, a pipe that nobody reads, and deleting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/test_support.h"
#include "textio/console.h"
#include "textio/dos_names.h"
#include "textio/files.h"

namespace textio {
namespace {

namespace fs = std::filesystem;
using tarnel_test::FailureOf;
using tarnel_test::ReadFileBytes;
using tarnel_test::ReadWholeChannel;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

TEST(FileModes, WritingAppendingAndTheirErrors) {
  TempDir dir;
  FileChannels files;
  files.Open("out.txt", FileMode::kOutput, 2);
  files.Write(2, "abc\r\n");
  EXPECT_EQ(5, files.Length(2));
  EXPECT_EQ("Bad file mode", FailureOf([&] { files.AtEnd(2); }));
  std::string line;
  EXPECT_EQ("Bad file mode", FailureOf([&] { files.ReadLine(2, line); }));
  EXPECT_EQ("File already open", FailureOf([&] { files.Open("x.txt", FileMode::kOutput, 2); }));
  files.Close(2);
  files.Open("out.txt", FileMode::kAppend, 3);
  files.Write(3, "def\r\n");
  files.CloseAll();
  EXPECT_EQ("abc\r\ndef\r\n", ReadFileBytes("out.txt"));
  files.Open("new.txt", FileMode::kAppend, 1);
  EXPECT_EQ(0, files.Length(1));
  files.Close(1);
  EXPECT_TRUE(std::filesystem::exists("new.txt"));
  files.Open("out.txt", FileMode::kInput, 1);
  EXPECT_EQ("Bad file mode", FailureOf([&] { files.Write(1, "x"); }));
}

// A closed channel keeps nothing of its last file: not its line ends, count or place, not its
// buffer, not after a write that failed.
TEST(FileModes, AClosedChannelStartsAfresh) {
  TempDir dir;
  WriteFileBytes("unix.txt", "u1\nu2\nu3\n");
  WriteFileBytes("dos.txt", "d1\nx\r\nd2\r\n");
  FileChannels files;
  std::string line;
  files.Open("unix.txt", FileMode::kInput, 1);
  files.ReadLine(1, line);
  files.Close(1);
  files.Open("dos.txt", FileMode::kInput, 1);
  EXPECT_EQ(0, files.LineNumber(1));
  EXPECT_EQ("d1\nx", files.ReadLineView(1));
  EXPECT_EQ(1, files.LineNumber(1));
  files.Close(1);

  files.Open("/dev/full", FileMode::kOutput, 1);
  files.Write(1, "lost\r\n");
  EXPECT_EQ("Disk full", FailureOf([&] { files.Close(1); }));
  EXPECT_EQ("Bad file name or number", FailureOf([&] { files.Write(1, "x"); }));
  EXPECT_FALSE(files.TryWriteLines(1, {"x"}));
  EXPECT_EQ("Bad file name or number", FailureOf([&] { files.AtEnd(1); }));
  files.Open("dos.txt", FileMode::kInput, 1);
  EXPECT_EQ("d1\nx", files.ReadLineView(1));
  files.CloseAll();  // the failure was reported once, with the close that met it
  files.Open("out.txt", FileMode::kOutput, 1);
  EXPECT_TRUE(files.TryWriteLines(1, {"kept"}));
  EXPECT_EQ(1, files.Column(1));
  files.CloseAll();
  EXPECT_EQ("kept\r\n", ReadFileBytes("out.txt"));
}

TEST(FileModes, ChannelsAndNamesThatCannotBeUsed) {
  TempDir dir;
  FileChannels files;
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { files.Open("", FileMode::kOutput, 1); }, "Bad file name or number"},
      {[&] { files.Open("a.txt", FileMode::kOutput, 0); }, "Bad file name or number"},
      {[&] { files.Open("a.txt", FileMode::kOutput, 16); }, "Bad file name or number"},
      {[&] { files.Write(4, "x"); }, "Bad file name or number"},
      {[&] { files.Open("missing.txt", FileMode::kInput, 1); }, "File not found"},
      {[&] { files.Open("nodir/a.txt", FileMode::kOutput, 1); }, "Path not found"},
      {[&] { files.Open("nodir\\a.txt", FileMode::kInput, 1); }, "Path not found"},
      {[&] { files.Open("C:\\DATA\\A.TXF", FileMode::kInput, 1); }, "Path not found"},
      {[&] { files.Open(".", FileMode::kInput, 1); }, "Path/File access error"},
      {[&] { files.Open(".", FileMode::kOutput, 1); }, "Path/File access error"},
  };
  for (const auto& [action, message] : cases) EXPECT_EQ(message, FailureOf(action));
}

TEST(FileNames, WritingAFileOpenOnAnotherChannelNeverTruncatesIt) {
  TempDir dir;
  WriteFileBytes("points.asc", "1,2,3,4,\r\n");
  std::filesystem::create_directory("sub");
  FileChannels files;
  files.Open("points.asc", FileMode::kInput, 1);
  for (const char* spelling : {"points.asc", "POINTS.ASC", "sub\\..\\points.asc", "./points.asc"}) {
    EXPECT_EQ("File already open", FailureOf([&] { files.Open(spelling, FileMode::kOutput, 3); }))
        << spelling;
    EXPECT_EQ("File already open", FailureOf([&] { files.Open(spelling, FileMode::kAppend, 3); }));
  }
  std::filesystem::create_hard_link("points.asc", "link.asc");
  EXPECT_EQ("File already open", FailureOf([&] { files.Open("link.asc", FileMode::kOutput, 3); }));
  EXPECT_EQ("1,2,3,4,\r\n", ReadFileBytes("points.asc"));
  files.Open("POINTS.ASC", FileMode::kInput, 2);  // reading it twice is fine
}

TEST(FileDelete, WildcardsMatch) {
  TempDir dir;
  for (const char* name : {"a.sub", "B.SUB", "c.txt", "x*y", "xzy"}) WriteFileBytes(name, "");
  FileChannels files;
  files.DeleteMatching("*.sub");
  EXPECT_FALSE(std::filesystem::exists("a.sub"));
  EXPECT_FALSE(std::filesystem::exists("B.SUB"));
  EXPECT_TRUE(std::filesystem::exists("c.txt"));
  EXPECT_EQ("File not found", FailureOf([&] { files.DeleteMatching("*.sub"); }));
  files.DeleteMatching("?.TXT");
  EXPECT_FALSE(std::filesystem::exists("c.txt"));
}

TEST(FileOpening, NoOutputReachesAFileReadInThisRunByAnyName) {
  TempDir dir;
  fs::create_directory("sub");
  WriteFileBytes("table.ndx", "1,2\r\n");
  fs::create_symlink("table.ndx", "link.ndx");
  fs::create_hard_link("table.ndx", "hard.ndx");
  FileChannels files;
  ReadWholeChannel(files, "table.ndx");  // closed again, as every pass closes its files
  for (const char* name :
       {"table.ndx", "TABLE.NDX", ".\\TABLE.NDX", "sub/../table.ndx", "link.ndx", "HARD.NDX"}) {
    for (FileMode mode : {FileMode::kOutput, FileMode::kAppend}) {
      EXPECT_EQ("File already open", FailureOf([&] { files.Open(name, mode, 2); })) << name;
    }
  }
  EXPECT_EQ("1,2\r\n", ReadFileBytes("table.ndx"));
  // Reading it again is fine, and so is writing a file the run has only written.
  ReadWholeChannel(files, "LINK.NDX");
  files.Open("out.dxf", FileMode::kOutput, 2);
  files.Write(2, "new");
  files.Close(2);
  files.Open("out.dxf", FileMode::kOutput, 2);
  files.Close(2);
  EXPECT_EQ("", ReadFileBytes("out.dxf"));
}

// The check and the emptying are one look at one file: a name that another process points at
// the source between them never empties the source.
TEST(FileOpening, ANameSwappedDuringTheOpenNeverEmptiesTheSource) {
  TempDir dir;
  const std::string source = std::string(1000, 's') + "\r\n";
  WriteFileBytes("source.txf", source);
  WriteFileBytes("scratch.dxf", "");
  FileChannels files;
  ReadWholeChannel(files, "source.txf");
  fs::create_symlink("scratch.dxf", "out.dxf");
  std::atomic<bool> stop = false;
  std::thread swapper([&] {
    for (bool toSource = true; !stop; toSource = !toSource) {
      std::error_code ignored;
      fs::create_symlink(toSource ? "source.txf" : "scratch.dxf", "next.lnk", ignored);
      fs::rename("next.lnk", "out.dxf", ignored);
    }
  });
  for (int i = 0; i < 3000; ++i) {
    const std::string failure = FailureOf([&] { files.Open("out.dxf", FileMode::kOutput, 2); });
    if (failure.empty()) files.Close(2);
    ASSERT_TRUE(failure.empty() || failure == "File already open") << failure;
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(source, ReadFileBytes("source.txf"));
}

TEST(ExistenceTest, CreatesOnlyInTheFolderNamedAndSaysWhatToDelete) {
  TempDir dir;
  fs::create_directory("elsewhere");
  WriteFileBytes("data.txf", "SCALE: 50\r\n");
  WriteFileBytes("empty.txf", "");
  fs::create_symlink("data.txf", "link.txf");
  fs::create_symlink("elsewhere/gone.txf", "dangling.txf");
  const struct {
    const char* name;
    Existence found;
    bool fileAfter;  // the name leads to a file afterwards
  } cases[] = {
      {"data.txf", Existence::kHoldsData, true},    {"LINK.TXF", Existence::kHoldsData, true},
      {"empty.txf", Existence::kNothing, true},     {"missing.txf", Existence::kNothing, false},
      {"dangling.txf", Existence::kNothing, false}, {"/dev/null", Existence::kNothing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileChannels files;
    EXPECT_EQ(c.found, files.OpenForExistenceTest(c.name, 1));
    // Only a file that holds data stays open for appending.
    EXPECT_EQ(c.found == Existence::kHoldsData ? "" : "Bad file name or number",
              FailureOf([&] { files.Length(1); }));
    EXPECT_EQ(c.fileAfter, fs::is_regular_file(ResolveFileName(c.name)));
  }
  EXPECT_FALSE(fs::exists("elsewhere/gone.txf"));
  EXPECT_TRUE(fs::is_symlink("dangling.txf"));
  EXPECT_EQ("SCALE: 50\r\n", ReadFileBytes("data.txf"));
  FileChannels files;
  EXPECT_EQ("Path not found", FailureOf([&] { files.OpenForExistenceTest("nodir/a.txf", 1); }));
  EXPECT_EQ("Path/File access error", FailureOf([&] { files.OpenForExistenceTest(".", 1); }));
  // It writes nothing, so a file the run has read may be tested.
  ReadWholeChannel(files, "data.txf");
  EXPECT_EQ(Existence::kHoldsData, files.OpenForExistenceTest("data.txf", 1));
}

TEST(FileOpening, AppendingNeverCreatesThroughASymlinkThatLeadsNowhere) {
  TempDir dir;
  fs::create_directory("elsewhere");
  fs::create_symlink("elsewhere/gone.txt", "dangling.txt");
  FileChannels files;
  EXPECT_EQ("File not found", FailureOf([&] { files.Open("dangling.txt", FileMode::kAppend, 1); }));
  EXPECT_FALSE(fs::exists("elsewhere/gone.txt"));
}

// An alarm that stands in for signals arriving while an open waits: the first is not Ctrl+C
// (a resize, say), the second is.
std::atomic<int> gAlarms = 0;  // lock-free, so a handler may count it
void OnAlarm(int) {
  if (gAlarms.fetch_add(1) + 1 == 2) gBreakRequested = 1;
}

TEST(FileOpening, CtrlCStopsTheOpeningOfAPipeThatNobodyReads) {
  TempDir dir;
  ASSERT_EQ(0, mkfifo("pipe", 0600));
  struct sigaction action {
  }, previous{};
  action.sa_handler = OnAlarm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // as the console installs Ctrl+C: the open returns EINTR
  sigaction(SIGALRM, &action, &previous);
  const itimerval every50ms = {{0, 50'000}, {0, 50'000}}, off = {};
  gAlarms = 0;
  setitimer(ITIMER_REAL, &every50ms, nullptr);
  FileChannels files;
  const std::string failure = FailureOf([&] { files.Open("PIPE", FileMode::kOutput, 2); });
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_EQ("*Break*", failure);
  EXPECT_EQ(2, gAlarms);  // the open went on waiting after the first signal
  EXPECT_EQ(0, gBreakRequested);
}

}  // namespace
}  // namespace textio
