// The console on its memory screen: wrapping, scrolling, the log and the cursor.
#include "textio/console.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iterator>
#include <new>
#include <utility>

#include "tests/test_support.h"
#include "textio/terminal.h"

namespace textio {
namespace {

using tarnel_test::MakeScriptedConsole;

// Drives a console through its calls and compares what its memory screen and its log then hold.
// Trimmed reads a row without the blanks that pad it. The log gets rows as they leave the screen,
// by scrolling or clearing, and the rows still showing when Run ends, so tests of the whole log
// write inside Run and compare after it.
std::string Trimmed(const Console& console, int row) { return console.Screen().TrimmedRow(row); }

TEST(ConsoleWrap, EightyCharactersAndALineEndTakeOneRow) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  // Row 1 is exactly full, and its line end must not leave an empty row 2. The 81st dash goes on
  // to row 4, so the cursor ends on row 5.
  console.WriteLine(kScreen, std::string(80, '='));
  console.WriteLine(kScreen, "next");
  console.WriteLine(kScreen, std::string(81, '-'));
  EXPECT_EQ(std::string(80, '='), console.Screen().Row(1));
  EXPECT_EQ("next", Trimmed(console, 2));
  EXPECT_EQ(std::string(80, '-'), console.Screen().Row(3));
  EXPECT_EQ("-", Trimmed(console, 4));
  EXPECT_EQ(5, console.Screen().CursorRow());
  // A line that exactly fills what is left of its row ends there; one byte more moves it down.
  console.WriteItem(kScreen, std::string(70, 'a'));
  console.WriteLine(kScreen, std::string(10, 'b'));
  // 75 and 6 make 81, so the six move to row 7 whole instead of being split across the edge.
  console.WriteItem(kScreen, std::string(75, 'c'));
  console.WriteLine(kScreen, std::string(6, 'd'));
  EXPECT_EQ(std::string(70, 'a') + std::string(10, 'b'), console.Screen().Row(5));
  EXPECT_EQ(std::string(75, 'c'), Trimmed(console, 6));
  EXPECT_EQ(std::string(6, 'd'), Trimmed(console, 7));
  EXPECT_EQ(8, console.Screen().CursorRow());
  EXPECT_EQ(1, console.Screen().CursorColumn());
}

TEST(ConsoleScroll, RowsLeaveAtTheTopAndReachTheLog) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    for (int i = 1; i <= 30; ++i) console.WriteLine(kScreen, "line " + std::to_string(i));
    EXPECT_EQ("line 8", Trimmed(console, 1));
    EXPECT_EQ("line 30", Trimmed(console, 23));
    EXPECT_EQ("", Trimmed(console, 24));
    EXPECT_EQ(24, console.Screen().CursorRow());
    EXPECT_EQ(7u, run.LogLines().size());
  }));
  std::vector<std::string> expected;
  for (int i = 1; i <= 30; ++i) expected.push_back("line " + std::to_string(i));
  EXPECT_EQ("", tarnel_test::LineDiff(expected, run.LogLines()));
}

TEST(ConsoleLog, ClearAndEndWriteTheUsedRowsTrimmed) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  console.Run([&] {
    console.WriteLine(kScreen, "first   ");
    console.WriteLine(kScreen, "");
    console.WriteLine(kScreen, "third");
    console.WriteLine(kScreen, "");
    console.ClearScreen();
    console.MoveCursor(13, 1);
    console.WriteItem(kScreen, "counter");
    console.MoveCursor(13, 1);
    console.WriteItem(kScreen, "COUNTER");
  });
  std::vector<std::string> expected = {"first", "", "third"};
  // Rows 1 to 12 of the second screen are empty but stand above the used row 13, so they are
  // logged, while the empty row after "third" was not. The overwritten "counter" is absent: a row
  // is logged as it stands when it leaves.
  for (int i = 0; i < 12; ++i) expected.push_back("");
  expected.push_back("COUNTER");
  EXPECT_EQ("", tarnel_test::LineDiff(expected, run.LogLines()));
}

TEST(ConsoleCursor, PositionsOutsideTheScreenAreIllegal) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}}) {
    try {
      console.MoveCursor(row, column);
      ADD_FAILURE() << row << "," << column;
    } catch (const RuntimeError& error) {
      EXPECT_STREQ("Illegal function call", error.what());
    }
  }
  // The last legal position: a move reaches row 25, though line ends scroll with the cursor on row
  // 24.
  console.MoveCursor(25, 80);
  EXPECT_EQ(25, console.Screen().CursorRow());
}
TEST(ConsoleLog, ABufferedLogWritesBeforeEveryWaitAndAtTheEnd) {
  auto writes = std::make_shared<std::vector<std::string>>();
  ConsoleSetup setup;
  setup.programName = "test";
  setup.keyboard = std::make_unique<tarnel_test::ScriptedKeyboard>(std::vector<std::string>{"k"});
  setup.screenSink =
      MakeLogSink([writes](std::string_view bytes) { writes->emplace_back(bytes); }, true);
  Console console(std::move(setup));
  EXPECT_EQ(0, console.Run([&] {
    for (int i = 0; i < 30; ++i) console.WriteLine(kScreen, "row " + std::to_string(i));
    EXPECT_TRUE(writes->empty());  // seven rows have left the screen, held back
    console.WaitKey();
    // A failed ASSERT leaves only this lambda, which is enough to keep front() off an empty list.
    ASSERT_EQ(1u, writes->size());  // shown before the program waits for the user
    EXPECT_EQ("row 0\nrow 1\nrow 2\nrow 3\nrow 4\nrow 5\nrow 6\n", writes->front());
  }));
  ASSERT_EQ(2u, writes->size());
  EXPECT_EQ(0u, writes->back().find("row 7\n"));
}

}  // namespace
}  // namespace textio
