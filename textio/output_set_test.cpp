// Staged outputs against what may stand at OUTPUT: files replaced with their owner and links,
// links followed, things that are no file refused, inputs by any name, long names, failures and
// signals that leave no temporary file.
#include "textio/output_set.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/test_support.h"
#include "textio/input_file.h"

namespace textio {
namespace {

namespace fs = std::filesystem;
using tarnel_test::FailureOf;
using tarnel_test::FileNames;
using tarnel_test::ReadFileBytes;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

// Writes "new" to OUTPUT name in a set that reads in.txt and commits it.
void WriteOne(const std::string& name, bool replace = true) {
  OutputSet set;
  set.AddInput("in.txt", "in.txt");
  set.Add({name, replace, true, "give --overwrite to replace it"}).Write("new");
  set.Commit();
}

TEST(OutputSet, WhatStandsAtOutput) {
  const struct {
    const char* what;
    std::function<void()> make;  // in a folder that holds in.txt
    std::string output;
    std::string failure;  // empty: written
    std::string check;    // the file that then holds "new"
  } cases[] = {
      {"nothing", [] {}, "out.txt", "", "out.txt"},
      {"a regular file", [] { WriteFileBytes("out.txt", "old bytes"); }, "out.txt", "", "out.txt"},
      {"a link to a file, followed",
       [] {
         WriteFileBytes("t.txt", "old");
         fs::create_symlink("t.txt", "out.txt");
       },
       "out.txt", "", "t.txt"},
      {"a link that leads nowhere: its target made",
       [] {
         fs::create_directory("d");
         fs::create_symlink("d/t.txt", "out.txt");
       },
       "out.txt", "", "d/t.txt"},
      {"a folder", [] { fs::create_directory("out.txt"); }, "out.txt",
       "OUTPUT out.txt is not a regular file (a folder, a device or a pipe); give a file", ""},
      {"a FIFO", [] { mkfifo("out.txt", 0666); }, "out.txt",
       "OUTPUT out.txt is not a regular file (a folder, a device or a pipe); give a file", ""},
      {"a device by a link", [] { fs::create_symlink("/dev/null", "out.txt"); }, "out.txt",
       "OUTPUT out.txt is not a regular file (a folder, a device or a pipe); give a file", ""},
      {"the input by a hard link", [] { fs::create_hard_link("in.txt", "out.txt"); }, "out.txt",
       "OUTPUT out.txt is the file in.txt that is read", ""},
      {"the input by a symlink", [] { fs::create_symlink("in.txt", "out.txt"); }, "out.txt",
       "OUTPUT out.txt is the file in.txt that is read", ""},
      {"a folder that is missing", [] {}, "no/out.txt", "cannot write no/out.txt: Path not found",
       ""},
      {"a name of 250 bytes", [] {}, std::string(246, 'n') + ".dxf", "",
       std::string(246, 'n') + ".dxf"},
      {"a name of 255 bytes without an extension", [] {}, std::string(255, 'n'), "",
       std::string(255, 'n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes("in.txt", "input");
    c.make();
    const auto before = FileNames(".");
    const std::string failure = FailureOf([&] { WriteOne(c.output); });
    EXPECT_EQ(c.failure, failure);
    if (c.failure.empty()) {
      EXPECT_EQ("new", ReadFileBytes(c.check));
    }
    EXPECT_EQ("input", ReadFileBytes("in.txt"));
    if (!c.failure.empty()) {
      EXPECT_EQ(before, FileNames("."));  // nothing made, nothing left
    }
  }
}

TEST(OutputSet, AnExistingFileIsReplacedOnlyWhenAllowed) {
  TempDir dir;
  WriteFileBytes("in.txt", "input");
  WriteFileBytes("out.shp", "old");
  EXPECT_EQ("OUTPUT out.shp already exists; give --overwrite to replace it",
            FailureOf([] { WriteOne("out.shp", false); }));
  EXPECT_EQ("old", ReadFileBytes("out.shp"));
  WriteOne("new.shp", false);  // a new one is written all the same
  EXPECT_EQ("new", ReadFileBytes("new.shp"));
}

// A file with another link is written in place, so that both names still show one file; its
// permissions stay as they were either way.
TEST(OutputSet, AReplacedFileKeepsItsLinksAndPermissions) {
  TempDir dir;
  WriteFileBytes("in.txt", "input");
  WriteFileBytes("out.txt", "old bytes, longer than the new");
  fs::create_hard_link("out.txt", "other.txt");
  WriteFileBytes("alone.txt", "old");
  fs::permissions("out.txt", fs::perms(0640));
  fs::permissions("alone.txt", fs::perms(0600));
  WriteOne("out.txt");
  WriteOne("alone.txt");
  EXPECT_EQ("new", ReadFileBytes("other.txt"));
  EXPECT_TRUE(fs::equivalent("out.txt", "other.txt"));
  EXPECT_EQ(fs::perms(0640), fs::status("out.txt").permissions() & fs::perms::mask);
  EXPECT_EQ(fs::perms(0600), fs::status("alone.txt").permissions() & fs::perms::mask);
  EXPECT_EQ((std::vector<std::string>{"alone.txt", "in.txt", "other.txt", "out.txt"}),
            FileNames("."));
}

// A file that another user owns keeps its owner: it is written in place, as the run (here
// root, who may) could not give a new file that owner back in every case.
TEST(OutputSet, AReplacedFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file another owner";
  TempDir dir;
  WriteFileBytes("in.txt", "input");
  WriteFileBytes("out.txt", "old");
  ASSERT_EQ(0, chown("out.txt", 12345, 23456));
  WriteOne("out.txt");
  struct stat after {};
  ASSERT_EQ(0, stat("out.txt", &after));
  EXPECT_EQ(12345u, after.st_uid);
  EXPECT_EQ(23456u, after.st_gid);
  EXPECT_EQ("new", ReadFileBytes("out.txt"));
  EXPECT_EQ((std::vector<std::string>{"in.txt", "out.txt"}), FileNames("."));
}

// A Shapefile's files share one temporary stem, so a library that writes the .shp by name makes
// its side files under the set's other names; a failure before the commit removes them all.
TEST(OutputSet, ASetSharesItsStemAndAFailureRemovesEveryFile) {
  TempDir dir;
  WriteFileBytes("out.dbf", "old");
  {
    OutputSet set;
    StagedFile& shp = set.Add({"out.shp", true, false, ""});
    StagedFile& dbf = set.Add({"out.dbf", true, false, ""});
    StagedFile& prj = set.Add({"out.prj", true, true, ""});
    const std::string stem = shp.TemporaryPath().substr(0, shp.TemporaryPath().size() - 4);
    EXPECT_TRUE(shp.TemporaryPath().starts_with(".out.")) << shp.TemporaryPath();
    EXPECT_EQ(stem + ".dbf", dbf.TemporaryPath());
    EXPECT_EQ(stem + ".prj", prj.TemporaryPath());
    WriteFileBytes(shp.TemporaryPath(), "shapes");  // as the library does, by name
    WriteFileBytes(dbf.TemporaryPath(), "records");
    prj.Write("projection");
    EXPECT_EQ("OUTPUT out.prj is also OUTPUT out.prj", FailureOf([&] {
                set.Add({"out.prj", true, true, ""});
              }));
  }  // never committed
  EXPECT_EQ((std::vector<std::string>{"out.dbf"}), FileNames("."));
  EXPECT_EQ("old", ReadFileBytes("out.dbf"));
  OutputSet set;
  WriteFileBytes(set.Add({"out.shp", true, false, ""}).TemporaryPath(), "shapes");
  WriteFileBytes(set.Add({"out.dbf", true, false, ""}).TemporaryPath(), "records");
  set.Commit();
  EXPECT_EQ("shapes", ReadFileBytes("out.shp"));
  EXPECT_EQ("records", ReadFileBytes("out.dbf"));
  EXPECT_EQ((std::vector<std::string>{"out.dbf", "out.shp"}), FileNames("."));
}

// A commit that finds its output taken by something that is no file leaves the old name alone.
TEST(OutputSet, TheCommitLooksAgain) {
  TempDir dir;
  OutputSet set;
  set.Add({"out.txt", true, true, ""}).Write("new");
  fs::create_directory("out.txt");
  EXPECT_EQ("OUTPUT out.txt is not a regular file (a folder, a device or a pipe); give a file",
            FailureOf([&] { set.Commit(); }));
}

// A signal while the outputs are written removes their temporary files and ends the run by it.
TEST(OutputSet, ASignalRemovesTheTemporaryFiles) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    WriteFileBytes("out.txt", "old");
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct sigaction standard = {};
      standard.sa_handler = SIG_DFL;
      sigaction(signal, &standard, nullptr);
      RemoveTemporariesOnSignals();
      OutputSet set;
      set.Add({"out.txt", true, true, ""}).Write("new");
      set.Add({"out.dbf", true, false, ""});
      WriteFileBytes(set.Add({"out.shp", true, false, ""}).TemporaryPath(), "x");
      (void)!write(ready[1], "r", 1);
      pause();
      _exit(0);
    }
    char byte;
    ASSERT_EQ(1, read(ready[0], &byte, 1));
    EXPECT_EQ(3u, FileNames(".").size());  // out.txt and two temporary files
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_EQ((std::vector<std::string>{"out.txt"}), FileNames("."));
    EXPECT_EQ("old", ReadFileBytes("out.txt"));
  }
}

// The inputs may be named by their snapshot, as a reader that holds them open knows them.
TEST(InputFile, ReadsBlocksAndNoticesAChange) {
  TempDir dir;
  WriteFileBytes("in.txt", "0123456789");
  fs::create_directory("folder");
  EXPECT_EQ("cannot read folder: Path/File access error",
            FailureOf([] { InputFile("folder", "folder"); }));
  EXPECT_EQ("cannot read none.txt: File not found",
            FailureOf([] { InputFile("none.txt", "none.txt"); }));
  InputFile input("in.txt", "in.txt");
  EXPECT_TRUE(input.IsRegular());
  EXPECT_EQ(10, input.Snapshot().size);
  char block[8];
  EXPECT_EQ(8u, input.Read(block, sizeof block));
  EXPECT_EQ(2u, input.Read(block, sizeof block));
  EXPECT_EQ(0u, input.Read(block, sizeof block));
  EXPECT_EQ(3u, input.ReadAt(7, block, sizeof block));
  input.RequireUnchanged();
  EXPECT_EQ(input.Snapshot(), SnapshotOf("in.txt", "in.txt"));
  OutputSet set;
  set.AddInput(input.Snapshot().identity, "in.txt");
  fs::create_symlink("in.txt", "out.txt");
  EXPECT_EQ("OUTPUT out.txt is the file in.txt that is read", FailureOf([&] {
              set.Add({"out.txt", true, true, ""});
            }));
  WriteFileBytes("in.txt", "0123456789 and more");
  EXPECT_EQ("cannot read in.txt: it changed while the run read it",
            FailureOf([&] { input.RequireUnchanged(); }));
  InputFile pipe("/dev/null", "null");
  EXPECT_FALSE(pipe.IsRegular());
}

}  // namespace
}  // namespace textio
