// File channels on small byte fixtures: the line rules, modes, files in use and deleting.
#include "textio/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"
#include "textio/console.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

using tarnel_test::ReadFileBytes;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

std::vector<std::string> ReadAll(std::string_view bytes) {
  WriteFileBytes("in.txt", bytes);
  FileChannels files;
  files.Open("in.txt", FileMode::kInput, 1);
  std::vector<std::string> lines;
  std::string line;
  while (!files.AtEnd(1)) {
    files.ReadLine(1, line);
    lines.push_back(line);
  }
  return lines;
}

using tarnel_test::FailureOf;

TEST(FileLines, LineEndsNulAndCtrlZ) {
  TempDir dir;
  using Lines = std::vector<std::string>;
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\nb\nc\r\n", {"a\nb\nc"}},
      {std::string("a\0b\r\n\0", 6), {"ab", ""}},
      {"a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
      {"\x1a"
       "rest",
       {}},
      {"\r\n", {""}},
      {"a\r\n\r\n", {"a", ""}},
      {"last", {"last"}},
  };
  for (const auto& [bytes, lines] : cases) EXPECT_EQ(lines, ReadAll(bytes)) << bytes;
}

TEST(FileLines, LinesCrossingReadBlocks) {
  TempDir dir;
  // A line as long as a text may be, across the first block's end.
  std::string longLine(kMaxTextLength, 'x');
  EXPECT_EQ((std::vector<std::string>{"a", longLine, "b"}), ReadAll("a\r\n" + longLine + "\r\nb"));
  // A CR at the end of one block and its LF at the start of the next.
  std::string first(32 * 1024 - 1, 'y');
  EXPECT_EQ((std::vector<std::string>{first, "z"}), ReadAll(first + "\r\nz\r\n"));
  // A Ctrl+Z far into the file, in a later block than the first.
  EXPECT_EQ((std::vector<std::string>{first, "z"}), ReadAll(first + "\r\nz\x1a" + "after"));
}

// Thousands of lines of every short length with both line ends, so that lines end at every
// offset of a read block and of the runs its line ends are found in; one late NUL makes its
// block take the full rules.
TEST(FileLines, ManyShortLinesAcrossBlocks) {
  TempDir dir;
  for (bool withNul : {false, true}) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; bytes.size() < 300 * 1024; ++i) {
      std::string text(static_cast<std::size_t>(i * 7 % 71), static_cast<char>('a' + i % 26));
      expected.push_back(text);
      if (withNul && i == 20000) bytes += '\0';
      bytes += text;
      bytes += i % 3 == 0 ? "\r" : "\r\n";
    }
    EXPECT_EQ(expected, ReadAll(bytes)) << withNul;
  }
}

// A line read as a view stays as it is when AtEnd then finds the end, whether it stood in the
// read block or was put together in the channel's own store.
TEST(FileLines, AViewHoldsAcrossAnAtEndThatFindsTheEnd) {
  TempDir dir;
  for (const char* bytes : {"one\r\ntwo\r\n", "one\r\ntwo", "one\r\ntwo\x1a"}) {
    WriteFileBytes("in.txt", bytes);
    FileChannels files;
    files.Open("in.txt", FileMode::kInput, 1);
    EXPECT_EQ("one", files.ReadLineView(1));
    const std::string_view last = files.ReadLineView(1);
    EXPECT_TRUE(files.AtEnd(1));
    EXPECT_EQ("two", last) << bytes;
  }
}

TEST(FileLines, ReadingPastTheEndIsAnError) {
  TempDir dir;
  WriteFileBytes("in.txt", "only\r\n");
  FileChannels files;
  files.Open("in.txt", FileMode::kInput, 1);
  std::string line;
  files.ReadLine(1, line);
  EXPECT_EQ("Input past end of file", FailureOf([&] { files.ReadLine(1, line); }));
}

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

TEST(FileWriting, ConsoleLinesOnFilesAreNeverBrokenAndZonesRunOn) {
  TempDir dir;
  auto run = tarnel_test::MakeScriptedConsole("test", {});
  Console& console = *run;
  console.OpenChannel("out.txt", FileMode::kOutput, 1);
  console.WriteItem(1, std::string(100, 'a'));
  console.WriteItem(1, std::int16_t{-5}, Separator::kEnd);
  console.WriteItem(1, std::string(72, 'b'), Separator::kZone);
  console.WriteItem(1, "c", Separator::kEnd);
  console.CloseAll();
  EXPECT_EQ(
      std::string(100, 'a') + "-5 \r\n" + std::string(72, 'b') + std::string(12, ' ') + "c\r\n",
      ReadFileBytes("out.txt"));
}

}  // namespace
}  // namespace textio
