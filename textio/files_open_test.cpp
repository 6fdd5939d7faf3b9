// Opening files safely: outputs against the files a run has read, names swapped during an open,
// the existence test and symlinks, the run lock, a pipe that nobody reads, and the printer.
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
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

void ReadWhole(FileChannels& files, std::string_view name) {
  files.Open(name, FileMode::kInput, 1);
  std::string line;
  while (!files.AtEnd(1)) files.ReadLine(1, line);
  files.Close(1);
}

TEST(FileOpening, NoOutputReachesAFileReadInThisRunByAnyName) {
  TempDir dir;
  fs::create_directory("sub");
  WriteFileBytes("table.ndx", "1,2\r\n");
  fs::create_symlink("table.ndx", "link.ndx");
  fs::create_hard_link("table.ndx", "hard.ndx");
  FileChannels files;
  ReadWhole(files, "table.ndx");  // closed again, as every pass closes its files
  for (const char* name :
       {"table.ndx", "TABLE.NDX", ".\\TABLE.NDX", "sub/../table.ndx", "link.ndx", "HARD.NDX"}) {
    for (FileMode mode : {FileMode::kOutput, FileMode::kAppend}) {
      EXPECT_EQ("File already open", FailureOf([&] { files.Open(name, mode, 2); })) << name;
    }
  }
  EXPECT_EQ("1,2\r\n", ReadFileBytes("table.ndx"));
  // Reading it again is fine, and so is writing a file the run has only written.
  ReadWhole(files, "LINK.NDX");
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
  ReadWhole(files, "source.txf");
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
  ReadWhole(files, "data.txf");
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

TEST(RunLock, ASecondHolderIsRefusedAndTheFileKept) {
  TempDir dir;
  WriteFileBytes("entity.sub", "EOF\r\n");
  {
    FileChannels first;
    first.LockFile("entity.sub");
    FileChannels second;
    EXPECT_EQ("Permission denied", FailureOf([&] { second.LockFile("ENTITY.SUB"); }));
    EXPECT_EQ("EOF\r\n", ReadFileBytes("entity.sub"));
    // The holder itself writes and reads it as before.
    first.Open("entity.sub", FileMode::kOutput, 2);
    first.Write(2, "LN:\r\n");
    first.CloseAll();
    ReadWhole(first, "entity.sub");
  }
  FileChannels later;  // the first run is over
  later.LockFile("entity.sub");
  EXPECT_EQ("LN:\r\n", ReadFileBytes("entity.sub"));
}

// Another file put under the locked name is not the run's: its records do not go into it, and
// a second run that locked the new file keeps it.
TEST(RunLock, AFilePutInPlaceOfTheLockedOneIsRefused) {
  TempDir dir;
  FileChannels first;
  first.LockFile("entity.sub");
  fs::rename("entity.sub", "moved.sub");
  WriteFileBytes("entity.sub", "TX:\r\n");
  for (FileMode mode : {FileMode::kOutput, FileMode::kInput}) {
    EXPECT_EQ("Permission denied", FailureOf([&] { first.Open("entity.sub", mode, 2); }));
  }
  EXPECT_EQ("TX:\r\n", ReadFileBytes("entity.sub"));
}

TEST(RunLock, TheLockedNameIsNeverFollowedThroughASymlink) {
  TempDir dir;
  WriteFileBytes("precious.txt", "keep\r\n");
  fs::create_symlink("precious.txt", "entity.sub");
  FileChannels files;
  EXPECT_EQ("Path/File access error", FailureOf([&] { files.LockFile("entity.sub"); }));
  fs::remove("entity.sub");
  files.LockFile("entity.sub");
  EXPECT_TRUE(fs::is_regular_file("entity.sub"));
  // A symlink planted after the lock is refused as well, for writing and for reading.
  fs::remove("entity.sub");
  fs::create_symlink("precious.txt", "entity.sub");
  for (FileMode mode : {FileMode::kOutput, FileMode::kInput}) {
    EXPECT_EQ("Path/File access error", FailureOf([&] { files.Open("entity.sub", mode, 2); }));
  }
  EXPECT_EQ("keep\r\n", ReadFileBytes("precious.txt"));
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

TEST(PrinterFile, AFileTheRunHasReadIsRefusedUntouched) {
  TempDir dir;
  WriteFileBytes("falcon.txt", "PT,NORTH\r\n");
  for (const char* setting : {"falcon.txt", "FALCON.TXT", "./falcon.txt"}) {
    auto run = tarnel_test::MakeScriptedConsole("prog", {}, setting);
    Console& console = *run;
    EXPECT_EQ(1, console.Run([&] {
      console.OpenChannel("falcon.txt", FileMode::kInput, 1);
      console.ReadLine(1);
      console.CloseAll();
      console.WriteLine(kPrinter, "Layer No.");
    }));
    EXPECT_EQ(std::vector<std::string>{"File already open in prog"}, run.LogLines()) << setting;
  }
  EXPECT_EQ("PT,NORTH\r\n", ReadFileBytes("falcon.txt"));
}

// What a print job finds: the signals its shell ignores, as /proc shows them.
TEST(PrinterCommand, StartsWithEverySignalAtItsDefault) {
  TempDir dir;
  // The programs ignore a closed pipe themselves, and a shell may start them with Ctrl+C
  // ignored; the job must inherit neither.
  auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
  auto previousInterrupt = std::signal(SIGINT, SIG_IGN);
  auto run = tarnel_test::MakeScriptedConsole(
      "prog", {}, "|cat >/dev/null; grep SigIgn /proc/$$/status >ignored.txt");
  Console& console = *run;
  const int status = console.Run([&] { console.WriteLine(kPrinter, "page"); });
  std::signal(SIGPIPE, previousPipe);
  std::signal(SIGINT, previousInterrupt);
  ASSERT_EQ(0, status);
  const std::string line = ReadFileBytes("ignored.txt");
  ASSERT_EQ(0u, line.find("SigIgn:")) << line;
  const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(0u, ignored & (1ull << (SIGPIPE - 1))) << line;
  EXPECT_EQ(0u, ignored & (1ull << (SIGINT - 1))) << line;
}

}  // namespace
}  // namespace textio
