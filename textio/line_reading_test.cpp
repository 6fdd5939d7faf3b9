// Line reading at the edges of its blocks: views kept across the end test, Unix text files,
// the text limit, line numbers and Ctrl+C while a line is arriving.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/test_support.h"
#include "textio/console.h"
#include "textio/files.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

using tarnel_test::FailureOf;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;
using Lines = std::vector<std::string>;

constexpr std::size_t kBlock = 32 * 1024;  // what a channel reads at a time

// The lines of channel 1 the way the programs read them: a line, then the end test, then the
// line used. Each line's number is checked as it comes.
Lines ReadEveryLine(FileChannels& files) {
  Lines lines;
  bool more = !files.AtEnd(1);
  while (more) {
    const std::string_view line = files.ReadLineView(1);
    more = !files.AtEnd(1);
    lines.emplace_back(line);
    EXPECT_EQ(static_cast<std::int64_t>(lines.size()), files.LineNumber(1));
  }
  return lines;
}

// The bytes as a regular file (the current folder must be a TempDir).
Lines FromFile(std::string_view bytes) {
  WriteFileBytes("in.txt", bytes);
  FileChannels files;
  files.Open("in.txt", FileMode::kInput, 1);
  return ReadEveryLine(files);
}

Lines FromMemory(std::string bytes, std::size_t piece, bool streamed = false) {
  FileChannels files;
  files.OpenMemory({std::move(bytes), piece, streamed}, 1);
  return ReadEveryLine(files);
}

// Short lines with CR LF up to a last one whose CR LF ends exactly at the first block's end.
std::pair<std::string, Lines> LinesFillingOneBlock() {
  std::string bytes;
  Lines lines;
  while (bytes.size() + 40 < kBlock) {
    lines.push_back("line " + std::to_string(lines.size()));
    bytes += lines.back() + "\r\n";
  }
  lines.push_back(std::string(kBlock - bytes.size() - 2, 'L'));
  bytes += lines.back() + "\r\n";
  return {bytes, lines};
}

TEST(LineViews, HoldAcrossAnEndTestThatLoadsTheNextBlock) {
  TempDir dir;
  const auto [firstBlock, lines] = LinesFillingOneBlock();
  ASSERT_EQ(kBlock, firstBlock.size());
  // What the next block begins with: the end of the data (the view must not take its bytes)
  // and more lines.
  const std::string afterEnd = "\x1a" + std::string(2 * kBlock, 'J');
  Lines more = lines;
  more.push_back("next");
  for (const auto& [bytes, expected] : {std::pair{firstBlock + afterEnd, lines},
                                        std::pair{firstBlock + "next\r\n" + afterEnd, more}}) {
    EXPECT_EQ(expected, FromFile(bytes));
    EXPECT_EQ(expected, FromMemory(bytes, kBlock));
    EXPECT_EQ(expected, FromMemory(bytes, kBlock, true));
  }
}

// The same boundary, and every other, in blocks of a few bytes as a pipe may hand them out.
TEST(LineViews, HoldInSmallBlocks) {
  const std::string bytes =
      "ab\r\ncd\r\n\x1a"
      "ef\r\ngh\r\n";
  for (std::size_t piece = 1; piece <= 9; ++piece) {
    EXPECT_EQ((Lines{"ab", "cd"}), FromMemory(bytes, piece)) << piece;
  }
}

TEST(UnixTextFiles, LinesEndAtLineFeedsWhenTheFileHoldsNoCarriageReturn) {
  TempDir dir;
  // A CR beyond the first block, behind NULs that lines drop: the whole file is searched.
  const std::string lateCr = "a\nb\n" + std::string(kBlock + 100, '\0') + "\rc\r\n";
  const std::pair<std::string, Lines> cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"no end", {"no end"}},
      {std::string("a\0b\nc\x1a\nd", 9), {"ab", "c"}},
      // Any CR: the line rules as ever, lone LFs inside lines included.
      {"a\r\nb\nc", {"a", "b\nc"}},
      {"a\nb\rc", {"a\nb", "c"}},
      {"a\rb\rc\r", {"a", "b", "c"}},
      {lateCr, {"a\nb\n", "c"}},
  };
  for (const auto& [bytes, lines] : cases) {
    EXPECT_EQ(lines, FromFile(bytes)) << bytes;
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, kBlock}) {
      EXPECT_EQ(lines, FromMemory(bytes, piece)) << bytes << " in pieces of " << piece;
    }
  }
}

// A stream cannot be searched ahead: its first whole block decides, however it arrives.
TEST(UnixTextFiles, AStreamIsJudgedByItsFirstBlock) {
  const std::string lateCr = "a\nb\n" + std::string(kBlock + 100, '\0') + "\rc\r\n";
  const Lines lateCrLines = {"a", "b", "\rc\r"};
  for (std::size_t piece : {std::size_t{1}, std::size_t{1000}, kBlock}) {
    EXPECT_EQ((Lines{"a\nb", "c"}), FromMemory("a\nb\r\nc", piece, true)) << piece;
    EXPECT_EQ((Lines{"a", "b"}), FromMemory("a\nb\n", piece, true)) << piece;
    EXPECT_EQ(lateCrLines, FromMemory(lateCr, piece, true)) << piece;
  }
  // A real pipe is a stream.
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  ASSERT_EQ(static_cast<ssize_t>(lateCr.size()), write(ends[1], lateCr.data(), lateCr.size()));
  close(ends[1]);
  FileChannels files;
  files.Open("/dev/fd/" + std::to_string(ends[0]), FileMode::kInput, 1);
  EXPECT_EQ(lateCrLines, ReadEveryLine(files));
  files.CloseAll();
  close(ends[0]);
}

TEST(LineLimit, LinesUpToTheTextLimitReadWholeAndLongerOnesStop) {
  TempDir dir;
  const std::string longest(kMaxTextLength, 'x');
  const std::string nuls(kBlock, '\0');
  const std::pair<std::string, Lines> whole[] = {
      {longest + "\r\n", {longest}},
      {"a\r\n" + longest + "\r\nb", {"a", longest, "b"}},  // across the first block's end
      {"a\n" + longest + "\nb", {"a", longest, "b"}},
      {nuls + longest + nuls + "\r\n", {longest}},  // dropped NULs take no room
      {longest + "\x1a" + "x", {longest}},
  };
  for (const auto& [bytes, lines] : whole) EXPECT_EQ(lines, FromFile(bytes));

  // Too long, with or without an end, in any mode: stopped at once, and its number named.
  for (const std::string& bytes : {"a\r\n" + longest + "x\r\n", "a\n" + longest + "x\n",
                                   "a\r\n" + std::string(8 * kBlock, 'y'),
                                   "a\r\n" + longest + std::string(1, '\0') + "x\x1a"}) {
    WriteFileBytes("in.txt", bytes);
    FileChannels files;
    files.Open("in.txt", FileMode::kInput, 1);
    std::string line;
    files.ReadLine(1, line);
    EXPECT_EQ("String too long", FailureOf([&] { files.ReadLine(1, line); }));
    EXPECT_EQ(2, files.LineNumber(1));
  }
}

// Lines of every short length, so that they end at every offset of a block and of the runs
// their ends are found in; by CR LF, CR or LF, with a block holding a NUL among clean ones.
TEST(LineNumbers, CountEveryLineWhicheverWayItIsRead) {
  for (const char* end : {"\r\n", "\r", "\n"}) {
    std::string bytes;
    Lines expected;
    for (int i = 0; bytes.size() < 5 * kBlock; ++i) {
      expected.emplace_back(static_cast<std::size_t>(i * 7 % 71), static_cast<char>('a' + i % 26));
      if (i == 3000) bytes += '\0';
      bytes += expected.back() + end;
    }
    EXPECT_EQ(expected, FromMemory(bytes, kBlock)) << end;
  }
  FileChannels files;
  files.OpenMemory({"a\r\nb\r\n"}, 1);
  EXPECT_EQ(0, files.LineNumber(1));
  files.OpenMemory({"x"}, 2);
  EXPECT_EQ(1, files.Length(2));
  files.Open("/dev/null", FileMode::kOutput, 3);
  EXPECT_EQ("Bad file mode", FailureOf([&] { files.LineNumber(3); }));
  EXPECT_EQ("Bad file name or number", FailureOf([&] { files.LineNumber(4); }));
}

TEST(LineReading, CtrlCStopsALineThatNeverEnds) {
  FileChannels files;
  files.OpenMemory({std::string(64 * kBlock, '\0'), kBlock, true}, 1);
  gBreakRequested = 1;
  std::string line;
  EXPECT_EQ("*Break*", FailureOf([&] { files.ReadLine(1, line); }));
  EXPECT_EQ(0, gBreakRequested);
}

// The lines up to the end test's true, read by ReadLine; the console's read unless at the end,
// which takes the common case in one look, must find the same lines and the same end.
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
  auto console = tarnel_test::MakeScriptedConsole("prog", {});
  console->OpenChannel("in.txt", FileMode::kInput, 1);
  std::vector<std::string> unlessAtEnd;
  std::string_view view = "kept at the end";
  while (console->ReadLineViewUnlessAtEnd(1, view)) unlessAtEnd.emplace_back(view);
  EXPECT_EQ(lines, unlessAtEnd);
  EXPECT_EQ(lines.empty() ? "kept at the end" : lines.back(), view);  // the end leaves it
  EXPECT_EQ(static_cast<std::int64_t>(lines.size()), console->LineNumber(1));
  return lines;
}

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

}  // namespace
}  // namespace textio
