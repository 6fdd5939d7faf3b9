// The run lock: a second run is refused and the file kept, whatever stands in its place.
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
    ReadWholeChannel(first, "entity.sub");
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

}  // namespace
}  // namespace textio
