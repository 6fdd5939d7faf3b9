// The console on its memory screen: written lines, zones, the room check, scrolling, the log,
// the question convention, keys, the printer and the end of a program.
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

// Rows count from 1. Trailing blanks are dropped and leading ones stay, so the number text " 123 "
// reads back as " 123". Tests that care about trailing blanks or a full row of 80 characters
// compare Row instead.
std::string Trimmed(const Console& console, int row) { return console.Screen().TrimmedRow(row); }

// The zones these cases meet start at columns 15, 29 and 57, 14 columns apart from column 1. A
// zone separator moves on by at least one column: 13 characters leave the cursor at 14 and it goes
// to 15, while 14 characters leave it at 15, already a zone start, and it goes to 29.
TEST(ConsoleZones, ItemsMoveToTheNextZoneOrEndTheLine) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  console.WriteItem(kScreen, std::string(13, 'a'), Separator::kZone);
  EXPECT_EQ(15, console.Screen().CursorColumn());
  console.WriteItem(kScreen, "b", Separator::kEnd);
  console.WriteItem(kScreen, std::string(14, 'c'), Separator::kZone);
  EXPECT_EQ(29, console.Screen().CursorColumn());
  console.EndLine(kScreen);
  // An item whose last character stands in column 56 ends the line at the zone separator.
  console.WriteItem(kScreen, std::string(56, 'd'), Separator::kZone);
  // Row 1 holds the a's and b, row 2 the c's and row 3 the d's. The 56 d's leave the cursor at
  // column 57, the start of the last zone, so the separator has no further zone to go to and moves
  // to row 4.
  EXPECT_EQ(4, console.Screen().CursorRow());
  EXPECT_EQ(1, console.Screen().CursorColumn());
  // One character fewer leaves the cursor at 56, and the zone at column 57 can still be used.
  console.WriteItem(kScreen, std::string(55, 'e'), Separator::kZone);
  EXPECT_EQ(57, console.Screen().CursorColumn());
}

// A number that is not negative has a blank where the minus sign would stand. So " 12 " fills
// columns 1 to 4, and the final 3 shows in column 44 although its zone starts at 43; -2.5 starts
// right at column 29.
TEST(ConsoleZones, NumbersCarryTheirSignAndTrailingBlank) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  console.WriteItem(kScreen, std::int16_t{12}, Separator::kZone);
  console.WriteItem(kScreen, "KEY", Separator::kZone);
  console.WriteItem(kScreen, -2.5, Separator::kZone);
  console.WriteItem(kScreen, std::int16_t{3}, Separator::kEnd);
  EXPECT_EQ(" 12           KEY           -2.5           3", Trimmed(console, 1));
}

// The room check counts the whole number text, its trailing blank included: " 123 " needs five
// columns. The x row is left short and the item is moved down whole, not split over two rows.
TEST(ConsoleRoomCheck, AnItemThatDoesNotFitStartsANewScreenLine) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  console.WriteItem(kScreen, std::string(77, 'x'));
  console.WriteItem(kScreen, std::int16_t{123});  // " 123 " at column 78: 3 columns left
  EXPECT_EQ(std::string(77, 'x'), Trimmed(console, 1));
  EXPECT_EQ(" 123", Trimmed(console, 2));
  // The 5 columns of " 123 " and 72 y's put the cursor at column 78, leaving exactly the three
  // columns that "abc" needs.
  console.WriteItem(kScreen, std::string(72, 'y'));
  console.WriteItem(kScreen, "abc");  // exactly fills the row up to column 80
  EXPECT_EQ(" 123 " + std::string(72, 'y') + "abc", console.Screen().Row(2));
  // Filling column 80 does not move the cursor down by itself. The move waits for what comes next,
  // which is why a full row followed by a line end takes one row and not two.
  EXPECT_EQ(2, console.Screen().CursorRow());
}

TEST(ConsoleWrap, EightyCharactersAndALineEndTakeOneRow) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  console.WriteLine(kScreen, std::string(80, '='));
  console.WriteLine(kScreen, "next");
  // The 81st character spills onto row 4 and the line end moves on from there, so the cursor
  // stands on row 5 for the part below.
  console.WriteLine(kScreen, std::string(81, '-'));
  EXPECT_EQ(std::string(80, '='), console.Screen().Row(1));
  EXPECT_EQ("next", Trimmed(console, 2));
  EXPECT_EQ(std::string(80, '-'), console.Screen().Row(3));
  EXPECT_EQ("-", Trimmed(console, 4));
  EXPECT_EQ(5, console.Screen().CursorRow());
  // A line that exactly fills what is left of its row ends there; one byte more moves it down.
  console.WriteItem(kScreen, std::string(70, 'a'));
  console.WriteLine(kScreen, std::string(10, 'b'));
  // After 75 c's five columns are left. The six d's do not fit, so WriteLine moves them to row 7
  // as WriteItem would, and its line end leaves the cursor at row 8.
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
    // Only the rows that scrolled off are in the log at this point. The 23 still on the screen
    // follow when Run finishes, which makes the comparison below complete and in order.
    EXPECT_EQ(7u, run.LogLines().size());
  }));
  std::vector<std::string> expected;
  for (int i = 1; i <= 30; ++i) expected.push_back("line " + std::to_string(i));
  EXPECT_EQ("", tarnel_test::LineDiff(expected, run.LogLines()));
}

// Rows reach the log in their final state, when the screen is cleared or the run ends. Blank rows
// above the last used one are kept and those after it are dropped, so the empty line written after
// "third" leaves no trace.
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
    // Writing over "counter" in place changes the row before it is logged, so the log shows
    // "COUNTER" once, below the 12 blank rows that the cursor skipped.
    console.MoveCursor(13, 1);
    console.WriteItem(kScreen, "COUNTER");
  });
  std::vector<std::string> expected = {"first", "", "third"};
  for (int i = 0; i < 12; ++i) expected.push_back("");
  expected.push_back("COUNTER");
  EXPECT_EQ("", tarnel_test::LineDiff(expected, run.LogLines()));
}

TEST(ConsoleCursor, PositionsOutsideTheScreenAreIllegal) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  // The four pairs step just over one edge each: row 0, column 0, row 26 and column 81.
  for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}}) {
    try {
      console.MoveCursor(row, column);
      ADD_FAILURE() << row << "," << column;
    } catch (const RuntimeError& error) {
      EXPECT_STREQ("Illegal function call", error.what());
    }
  }
  // The last row and column are valid cursor positions, although scrolling output goes no lower
  // than row 24.
  console.MoveCursor(25, 80);
  EXPECT_EQ(25, console.Screen().CursorRow());
}

// The lines in typed are used up in order by a single question; redos is how many of them are
// refused before answer is accepted.
struct TextAnswerCase {
  std::vector<std::string> typed;
  std::string answer;
  int redos;
};

// Blanks and tabs around an unquoted answer are dropped. An unquoted comma would make two answers
// and is refused, while quotes keep it as text. A quote left open at the end of the line is
// accepted, but text after a closing quote is not; blanks there are.
TEST(ConsoleAsk, TextAnswers) {
  const TextAnswerCase cases[] = {
      {{"  A.DAT  "}, "A.DAT", 0},
      {{""}, "", 0},
      {{"a,b", "c"}, "c", 1},
      {{"\"a,b\""}, "a,b", 0},
      {{"  \"open quote"}, "open quote", 0},
      {{"\"x\" y", "\"x\"  "}, "x", 1},
      {{"\ttabbed"}, "tabbed", 0},
  };
  for (const auto& c : cases) {
    auto run = MakeScriptedConsole("test", c.typed);
    Console& console = *run;
    EXPECT_EQ(c.answer, console.AskText("Name")) << c.typed[0];
    // Nothing may be left in the script: a refused line has to be consumed before the question is
    // asked again, and an accepted one must end the asking.
    EXPECT_EQ(0u, run.keyboard->Remaining());
    // The answers were asked outside Run, so their rows are still on the screen. An empty program
    // makes Run pass them to the log, where the refusals can be counted.
    console.Run([] {});
    int redos = 0;
    for (const auto& line : run.LogLines()) redos += line == "Redo from start";
    EXPECT_EQ(c.redos, redos) << c.typed[0];
  }
}

TEST(ConsoleAsk, PromptFormsAndEcho) {
  auto run = MakeScriptedConsole("test", {"x.asc", "y"});
  Console& console = *run;
  // The question form adds "? " to the prompt, while the plain form below shows the prompt as
  // given, so both rows look alike. The typed text appears after the prompt and the line is then
  // ended, which leaves the cursor on row 3.
  console.AskText("Name of source file ");
  console.AskText("Plain ? ", AskForm::kPlain);
  EXPECT_EQ("Name of source file ? x.asc", Trimmed(console, 1));
  EXPECT_EQ("Plain ? y", Trimmed(console, 2));
  EXPECT_EQ(3, console.Screen().CursorRow());
}

TEST(ConsoleAsk, NumericAnswersAreCheckedAndAskedAgain) {
  // The first Int16 question uses four of these lines: "12abc" and "1,2" are not single numbers,
  // 40000 is above 32767, and the empty line counts as 0. The later questions go on from "1 2", so
  // adding or removing a line shifts the answers that follow it.
  auto run = MakeScriptedConsole("test", {"12abc", "1,2", "40000", "", "1 2", "2.5", "&HFF",
                                          "-3.5  ", "1e39", "0.1", "1D400", "7"});
  Console& console = *run;
  EXPECT_EQ(0, console.AskInt16("n"));   // after the three rejected answers
  EXPECT_EQ(12, console.AskInt16("n"));  // blanks inside a number are ignored
  EXPECT_EQ(2, console.AskInt16("n"));   // halves go to the even integer
  EXPECT_EQ(255, console.AskInt16("n"));
  EXPECT_EQ(-4, console.AskInt16("n"));
  EXPECT_EQ(0.1f, console.AskSingle("s"));  // 1e39 does not fit a 32-bit real
  EXPECT_EQ(7.0, console.AskDouble("d"));   // 1D400 does not fit a 64-bit real
  // The 20 rows of questions and refusals still fit on the screen, so nothing has been logged yet;
  // the empty run writes them out in one go.
  console.Run([] {});
  std::vector<std::string> log = run.LogLines();
  // A value out of range gives "Overflow" before "Redo from start", a malformed one gives the
  // second message alone. The row "n?" is the empty answer, with the prompt's trailing blank
  // trimmed.
  std::vector<std::string> expected = {
      "n? 12abc", "Redo from start", "n? 1,2",   "Redo from start", "n? 40000",
      "Overflow", "Redo from start", "n?",       "n? 1 2",          "n? 2.5",
      "n? &HFF",  "n? -3.5",         "s? 1e39",  "Overflow",        "Redo from start",
      "s? 0.1",   "d? 1D400",        "Overflow", "Redo from start", "d? 7"};
  EXPECT_EQ("", tarnel_test::LineDiff(expected, log));
}

TEST(ConsoleKeys, KeysComeFromTheScriptAndNothingIsShown) {
  // A script entry also serves as a key. The second is a code 0 and a scan code, and needs its
  // length of 2 given, since a plain literal would end at the zero byte and yield an empty string.
  auto run = MakeScriptedConsole("test", {"y", std::string("\0H", 2)});
  Console& console = *run;
  EXPECT_EQ("y", console.WaitKey());
  EXPECT_EQ(std::string("\0H", 2), console.ReadKey());
  EXPECT_EQ(0, console.Screen().LastUsedRow());
}

TEST(ConsoleEnd, EndOfInputWhileAskingIsAnError) {
  auto run = MakeScriptedConsole("prog", {});
  Console& console = *run;
  EXPECT_EQ(1, console.Run([&] {
    console.WriteItem(kScreen, "Waiting");
    console.AskText("Name");
  }));
  // The prompt goes straight after the item, on the same row. The report finds the cursor in the
  // middle of that row and starts a new one.
  std::vector<std::string> expected = {"WaitingName?", "Input past end of file in prog"};
  EXPECT_EQ("", tarnel_test::LineDiff(expected, run.LogLines()));
}

TEST(ConsoleEnd, KeyWaitPastEndOfInputIsAnError) {
  auto run = MakeScriptedConsole("prog", {});
  Console& console = *run;
  EXPECT_EQ(1, console.Run([&] { console.WaitKey(); }));
  // Nothing was on the screen, so the report takes the first row and no blank row comes before it.
  EXPECT_EQ(std::vector<std::string>{"Input past end of file in prog"}, run.LogLines());
}

TEST(ConsoleEnd, EndProgramAndReturnBothExitZeroAndFlushFiles) {
  // The folder is declared before the console and so is destroyed after it; the console's files
  // are gone from use by the time the folder goes. The relative file names in these tests rely on
  // it.
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {});
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    console.OpenChannel("out.txt", FileMode::kOutput, 2);
    console.WriteLine(2, "kept");
    // EndProgram leaves the lambda from the inside, so the write after it is not reached. Channel
    // 2 has no close of its own: Run closes it, which is how the line gets into the file.
    console.EndProgram();
    console.WriteLine(2, "never");
  }));
  EXPECT_EQ("kept\r\n", tarnel_test::ReadFileBytes("out.txt"));
}

// A run that writes a line to a file and an item to the screen, then meets stop; the exit
// status, the file and the log after it.
struct StoppedRun {
  int status;
  std::string file;
  std::vector<std::string> log;
};

// The stop has to end the run, either by throwing or by setting the break flag. A flag takes
// effect at the next console call, the WriteLine after it, which checks for a break before
// writing; if the run went on, "never" would show up in the file.
StoppedRun RunStoppedBy(const std::function<void(Console&)>& stop) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("sheetcvt", {});
  Console& console = *run;
  const int status = console.Run([&] {
    console.OpenChannel("out.txt", FileMode::kOutput, 2);
    console.WriteLine(2, "before");
    console.WriteItem(kScreen, "working");
    stop(console);
    console.WriteLine(2, "never");
  });
  // The file is read while the console still exists, so its contents show what Run wrote out and
  // not what the destructor might. The folder must also still be there, so the reading cannot move
  // to the callers.
  return {status, tarnel_test::ReadFileBytes("out.txt"), run.LogLines()};
}

TEST(ConsoleEnd, AFailureKeepsWhatWasWrittenAndReportsOnANewLine) {
  const StoppedRun run = RunStoppedBy(
      [](Console& console) { console.OpenChannel("missing.txt", FileMode::kInput, 1); });
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("before\r\n", run.file);
  std::vector<std::string> expected = {"working", "File not found in sheetcvt"};
  EXPECT_EQ("", tarnel_test::LineDiff(expected, run.log));
}

TEST(ConsolePrinter, LinesAndPagesGoToThePrinterFile) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {}, "listing.prn");
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    console.WriteLine(kPrinter, "Layer No.");
    console.WriteItem(kPrinter, "Layer # ");
    // "Layer # " ends at column 8 and " 3 " at column 11. The zone separator fills up to column
    // 14, so the parenthesis lands in column 15, as it would on the screen.
    console.WriteItem(kPrinter, std::int16_t{3}, Separator::kZone);
    console.WriteLine(kPrinter, ")");
    console.WriteLine(kPrinter, "\f");
    // The page is on paper while the program goes on, so the user can read it.
    EXPECT_EQ("Layer No.\r\nLayer #  3    )\r\n\f\r\n", tarnel_test::ReadFileBytes("listing.prn"));
    console.WriteLine(kPrinter, "next");
  }));
  EXPECT_EQ("Layer No.\r\nLayer #  3    )\r\n\f\r\nnext\r\n",
            tarnel_test::ReadFileBytes("listing.prn"));
}

// The printer keeps the screen's 80 columns: the room check and the zones that end a line.
TEST(ConsolePrinter, ItemsFollowTheScreensRoomCheckAndZones) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {}, "listing.prn");
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    // Unlike the logged screen rows, printed lines keep their trailing blanks, so " 123 " arrives
    // whole. The a's and their blank fill columns 1 to 14, and the b's end at column 56, where the
    // zone separator ends the line.
    console.WriteItem(kPrinter, std::string(77, 'x'));
    console.WriteItem(kPrinter, std::int16_t{123});  // " 123 " at column 78 starts a new line
    console.EndLine(kPrinter);
    console.WriteItem(kPrinter, std::string(13, 'a'), Separator::kZone);
    console.WriteItem(kPrinter, std::string(42, 'b'), Separator::kZone);  // at 57: ends the line
    console.WriteItem(kPrinter, std::string(90, 'c'));  // longer than a line: printed whole
    // After 90 characters no room is left on the line, so this item starts a new one.
    console.WriteItem(kPrinter, "d", Separator::kEnd);
  }));
  EXPECT_EQ(std::string(77, 'x') + "\r\n 123 \r\n" + std::string(13, 'a') + " " +
                std::string(42, 'b') + "\r\n" + std::string(90, 'c') + "\r\nd\r\n",
            tarnel_test::ReadFileBytes("listing.prn"));
}

TEST(ConsolePrinter, APipedPrinterGetsOneJobPerPage) {
  tarnel_test::TempDir dir;
  // A setting that starts with a bar is a command that receives the page as its input. The "end"
  // it adds after its input closes marks where one job stops, and appending keeps the first job's
  // output when the second runs.
  auto run = MakeScriptedConsole("prog", {}, "|cat >> jobs.txt; echo end >> jobs.txt");
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    console.WriteLine(kPrinter, "page 1");
    console.WriteLine(kPrinter, "\f");
    // No form feed follows this page, so the end of the run has to close the job. The file is read
    // right after Run returns, which requires the command to have finished by then.
    console.WriteLine(kPrinter, "page 2");
  }));
  EXPECT_EQ("page 1\r\n\f\r\nend\npage 2\r\nend\n", tarnel_test::ReadFileBytes("jobs.txt"));
}

TEST(ConsolePrinter, AnUnusablePrinterIsDeviceUnavailable) {
  tarnel_test::TempDir dir;
  // Building the console with this setting succeeds; the failure comes up inside Run, at the
  // printer output, and is reported like any other run-time error.
  auto run = MakeScriptedConsole("prog", {}, "no/such/dir/printer");
  Console& console = *run;
  EXPECT_EQ(1, console.Run([&] { console.WriteLine(kPrinter, "x"); }));
  EXPECT_EQ(std::vector<std::string>{"Device unavailable in prog"}, run.LogLines());
}

}  // namespace
}  // namespace textio

namespace textio {
namespace {

TEST(ConsoleLog, ABufferedLogWritesBeforeEveryWaitAndAtTheEnd) {
  // The vector is shared because the sink moves into the console, while the test still has to look
  // at the writes made through it.
  auto writes = std::make_shared<std::vector<std::string>>();
  ConsoleSetup setup;
  setup.programName = "test";
  setup.keyboard = std::make_unique<tarnel_test::ScriptedKeyboard>(std::vector<std::string>{"k"});
  // The last argument turns buffering on: rows that leave the screen are collected and passed to
  // the function together, not one at a time.
  setup.screenSink =
      MakeLogSink([writes](std::string_view bytes) { writes->emplace_back(bytes); }, true);
  Console console(std::move(setup));
  EXPECT_EQ(0, console.Run([&] {
    for (int i = 0; i < 30; ++i) console.WriteLine(kScreen, "row " + std::to_string(i));
    EXPECT_TRUE(writes->empty());  // seven rows have left the screen, held back
    console.WaitKey();
    ASSERT_EQ(1u, writes->size());  // shown before the program waits for the user
    EXPECT_EQ("row 0\nrow 1\nrow 2\nrow 3\nrow 4\nrow 5\nrow 6\n", writes->front());
  }));
  // The second write comes from the end of the run and carries the 23 rows that were still on the
  // screen. Row 7 at its very start shows that nothing was repeated or skipped after the first
  // write.
  ASSERT_EQ(2u, writes->size());
  EXPECT_EQ(0u, writes->back().find("row 7\n"));
}

}  // namespace
}  // namespace textio

// --- Failures that are not run-time errors, and signals that end the run ---------------------

namespace textio {
namespace {

struct UnexpectedFailureCase {
  std::function<void(Console&)> fail;
  std::string report;
};

// The three cases take different routes: an allocation failure has its own message, a standard
// exception from at() does not have its text shown, and a thrown int is not derived from
// std::exception at all, so it needs a handler for whatever else is thrown.
TEST(ConsoleUnexpectedFailure, IsReportedWithTheFilesFlushed) {
  const std::vector<UnexpectedFailureCase> cases = {
      {[](Console&) { throw std::bad_alloc(); }, "Out of memory in sheetcvt"},
      {[](Console&) { (void)std::vector<int>().at(3); }, "Internal error in sheetcvt"},
      {[](Console&) { throw 42; }, "Internal error in sheetcvt"},
  };
  for (const UnexpectedFailureCase& test : cases) {
    SCOPED_TRACE(test.report);
    const StoppedRun run = RunStoppedBy(test.fail);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("before\r\n", run.file);
    EXPECT_EQ("", tarnel_test::LineDiff({"working", test.report}, run.log));
  }
}

// The process's own handlers for the length of a test, and the test process's afterwards.
class ConsoleSignals : public ::testing::Test {
 protected:
  // A signal that InstallSignalHandlers changes has to be listed here, or its handler would stay
  // in place for the tests that run afterwards.
  static constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGTSTP, SIGCONT, SIGQUIT,
                                     SIGSEGV, SIGBUS,  SIGABRT, SIGFPE,  SIGPIPE, SIGXFSZ};
  // The old actions are read before the new ones are installed. In the other order saved_ would
  // hold the console's own handlers and the destructor would restore nothing.
  ConsoleSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      sigaction(kSignals[i], nullptr, &saved_[i]);
    InstallSignalHandlers();
  }
  ~ConsoleSignals() override {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      sigaction(kSignals[i], &saved_[i], nullptr);
    // The flag belongs to the whole process. Left set, it would raise a break at the first checked
    // console call of a later test.
    gBreakRequested = 0;
  }
  // Entry i is the former action of kSignals[i]; both loops rely on the shared order.
  struct sigaction saved_[std::size(kSignals)] = {};
};

TEST_F(ConsoleSignals, TerminationEndsTheRunAsBreakDoesAndKeepsTheFiles) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    // raise returns after the handler has run, and the break then comes from the next console
    // call. The flag must also be cleared between turns: if it were still set, the next run would
    // stop before writing "before" to its file.
    const StoppedRun run = RunStoppedBy([signal](Console&) { raise(signal); });
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("before\r\n", run.file);
    // A break is reported without the " in sheetcvt" that run-time errors carry.
    EXPECT_EQ("", tarnel_test::LineDiff({"working", "*Break*"}, run.log));
  }
  // This is asked after the three runs have ended, so the request has to outlast the breaks that
  // were raised and reported.
  EXPECT_TRUE(EndRequestedBySignal());
}

}  // namespace
}  // namespace textio

// --- The report's copy: the file and line a failure met --------------------------------------

namespace textio {
namespace {

// A run in a fresh folder holding the files, stopped by what body does; the report's copy and
// the log a redirected run would print.
struct CopiedReport {
  // What went to the report's copy: the message line, then the indented detail line when there is
  // one.
  std::vector<std::string> errors;
  std::vector<std::string> log;
};

// The body has to fail, since an exit status other than 1 fails the test. Files are written before
// the console is made, under names relative to the fresh folder, and answers feeds questions and
// key waits alike.
CopiedReport ReportOf(const std::vector<std::pair<std::string, std::string>>& files,
                      const std::function<void(Console&)>& body,
                      std::vector<std::string> answers = {}) {
  tarnel_test::TempDir dir;
  for (const auto& [name, bytes] : files) tarnel_test::WriteFileBytes(name, bytes);
  auto run = MakeScriptedConsole("prog", std::move(answers));
  EXPECT_EQ(1, run->Run([&] { body(*run); }));
  return {run.ErrorLines(), run.LogLines()};
}

// Reads the file on channel 1 up to line count, then fails as a bad field there would.
std::function<void(Console&)> ReadThenFail(std::string name, int count,
                                           std::string_view message = kIllegalFunctionCall) {
  // The name is copied into the function, but message is a view, so its text must outlive the
  // function returned. When a read fails first, message is not used: three reads of a two-line
  // file report the end of the file even though kOverflow was passed.
  return [name, count, message](Console& console) {
    console.OpenChannel(name, FileMode::kInput, 1);
    for (int i = 0; i < count; ++i) console.ReadLineView(1);
    Fail(message);
  };
}

struct DetailCase {
  std::string what;
  std::vector<std::pair<std::string, std::string>> files;
  std::function<void(Console&)> body;
  std::string report;
  std::string detail;  // empty: the copy is the report line alone
};

TEST(ConsoleReportCopy, NamesTheFileAndTheLineWhereTheRunFailed) {
  // The quoted part of a line is cut at 40 bytes, counted before control bytes are spelled out.
  // The text up to the comma after \xe9 is 19 bytes, so 21 of the 40 x's are shown and "..." marks
  // the cut.
  const std::string longLine =
      "17,5014.103,\x1b[2J\x01\xe9"
      "," +
      std::string(40, 'x');
  const std::vector<DetailCase> cases = {
      {"a field of a line",
       {{"FALCON.TXT", "1,2,3\r\n17,5014.103\r\n4,5,6\r\n"}},
       ReadThenFail("FALCON.TXT", 2),
       "Illegal function call in prog",
       "FALCON.TXT, line 2: \"17,5014.103\""},
      {"a long line with control bytes, cut and shown safely",
       {{"p.txt", longLine + "\r\n"}},
       ReadThenFail("p.txt", 1, kOverflow),
       "Overflow in prog",
       "p.txt, line 1: \"17,5014.103,\\x1B[2J\\x01\\xE9," + std::string(21, 'x') + "\"..."},
      {"a line of a Unix text file",
       {{"t.ndx", "a\nb\nc\n"}},
       ReadThenFail("t.ndx", 3, kTypeMismatch),
       "Type mismatch in prog",
       "t.ndx, line 3: \"c\""},
      {"reading past the end",
       {{"t.ndx", "a\r\nb\r\n"}},
       ReadThenFail("t.ndx", 3, kOverflow),
       "Input past end of file in prog",
       "t.ndx, line 3: the file ends after line 2"},
      {"an empty file",
       {{"t.ndx", ""}},
       ReadThenFail("t.ndx", 1),
       "Input past end of file in prog",
       "t.ndx, line 1: the file holds no lines"},
      {"a line longer than a text",
       {{"t.ndx", "a\r\n" + std::string(40000, 'b')}},
       ReadThenFail("t.ndx", 2),
       "String too long in prog",
       "t.ndx, line 2: longer than 32767 bytes"},
      {"a failure of the program's own, no line in it",
       {},
       [](Console&) { Fail(kOverflow); },
       "Overflow in prog",
       ""},
      {"a break, which no line caused",
       {{"t.ndx", "a\r\n"}},
       ReadThenFail("t.ndx", 1, kBreak),
       "*Break*",
       ""},
      {"a failure after the file's close",
       {{"t.ndx", "a\r\n"}},
       [](Console& console) {
         console.OpenChannel("t.ndx", FileMode::kInput, 1);
         console.ReadLineView(1);
         console.CloseChannel(1);
         Fail(kSubscriptOutOfRange);
       },
       "Subscript out of range in prog",
       ""},
  };
  for (const DetailCase& test : cases) {
    SCOPED_TRACE(test.what);
    const CopiedReport copied = ReportOf(test.files, test.body);
    std::vector<std::string> expected = {test.report};
    // The detail goes on a line of its own, set in by two blanks; the cases leave the blanks out.
    if (!test.detail.empty()) expected.push_back("  " + test.detail);
    EXPECT_EQ("", tarnel_test::LineDiff(expected, copied.errors));
    // The screen, and so the log, keep the report alone.
    EXPECT_EQ(std::vector<std::string>{test.report}, copied.log);
  }
}

TEST(ConsoleReportCopy, AQuestionOrKeyAfterTheLastLineNamesNoLine) {
  // The same scripted entry "answer" serves as the typed line in one pass and as the key in the
  // other. With an empty script the run would fail at the end of input and not with the message
  // expected here.
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "key" : "question");
    const CopiedReport copied = ReportOf({{"t.ndx", "a\r\n"}},
                                         [key](Console& console) {
                                           console.OpenChannel("t.ndx", FileMode::kInput, 1);
                                           console.ReadLineView(1);
                                           if (key) {
                                             console.WaitKey();
                                           } else {
                                             console.AskText("Name");
                                           }
                                           Fail(kIllegalFunctionCall);
                                         },
                                         {"answer"});
    EXPECT_EQ(std::vector<std::string>{"Illegal function call in prog"}, copied.errors);
  }
}

TEST(ConsoleReportCopy, SaysWhyAFileCouldNotBeOpened) {
  auto opening = [](std::string name, FileMode mode = FileMode::kInput) {
    // Name and mode are captured by value because the function returned runs long after opening
    // has finished.
    return [name, mode](Console& console) { console.OpenChannel(name, mode, 2); };
  };
  const std::vector<DetailCase> cases = {
      {"missing here",
       {},
       opening("tnacadla.ndx"),
       "File not found in prog",
       "tnacadla.ndx: no such file in the current folder"},
      {"missing in a folder",
       {},
       [](Console& console) {
         // The folder is made inside the body, since the fresh current folder exists only once
         // ReportOf has started. With jobs present the missing part is the file, which gives
         // another message than the missing folder in the next case.
         std::filesystem::create_directory("jobs");
         console.OpenChannel("jobs\\FALCON.TXT", FileMode::kInput, 2);
       },
       "File not found in prog",
       "jobs\\FALCON.TXT: no such file in that folder"},
      {"a missing folder",
       {},
       opening("jobs\\FALCON.TXT"),
       "Path not found in prog",
       "jobs\\FALCON.TXT: no such folder"},
      {"a drive letter",
       {},
       opening("A:TEMP.ASC"),
       "Path not found in prog",
       "A:TEMP.ASC: drive letters are not used on this system"},
      {"a folder", {}, opening("."), "Path/File access error in prog", ".: a folder, not a file"},
      {"no name at all",
       {},
       opening("", FileMode::kOutput),
       "Bad file name or number in prog",
       "no file name was given"},
      {"an output over a file read",
       {{"src.txt", "a\r\n"}},
       [](Console& console) {
         console.OpenChannel("src.txt", FileMode::kInput, 1);
         console.CloseChannel(1);
         // Channel 1 is closed, yet the file counts as read for the rest of the run, so writing
         // over it is refused. The differently cased name finds the same file, and the detail
         // repeats the name as given here.
         console.OpenChannel("SRC.TXT", FileMode::kOutput, 2);
       },
       "File already open in prog",
       "SRC.TXT: already open, or read, in this run"},
      {"a write that finds no room",
       {},
       [](Console& console) {
         // This Linux device can be opened, but writes to it fail for lack of space. A short line
         // may wait in a buffer, so the close after it makes the failure appear before the body
         // returns.
         console.OpenChannel("/dev/full", FileMode::kOutput, 2);
         console.WriteLine(2, "lost");
         console.CloseChannel(2);
       },
       "Disk full in prog",
       "/dev/full: no room left to write it"},
  };
  for (const DetailCase& test : cases) {
    SCOPED_TRACE(test.what);
    const CopiedReport copied = ReportOf(test.files, test.body);
    EXPECT_EQ("", tarnel_test::LineDiff({test.report, "  " + test.detail}, copied.errors));
    EXPECT_EQ(std::vector<std::string>{test.report}, copied.log);
  }
}

// The printer is no numbered channel, so it names its own file.
TEST(ConsoleReportCopy, APrinterFileThatWasReadIsNamed) {
  tarnel_test::TempDir dir;
  tarnel_test::WriteFileBytes("src.txt", "a\r\n");
  // The printer setting names the source file in other letter case. The clash shows when the first
  // line is printed, and the source must keep its contents, so the refusal has to come before the
  // file is emptied.
  auto run = MakeScriptedConsole("prog", {}, "SRC.TXT");
  EXPECT_EQ(1, run->Run([&] {
    run->OpenChannel("src.txt", FileMode::kInput, 1);
    run->CloseChannel(1);
    run->WriteLine(kPrinter, "listing");
  }));
  EXPECT_EQ(std::vector<std::string>(
                {"File already open in prog", "  SRC.TXT: already open, or read, in this run"}),
            run.ErrorLines());
  EXPECT_EQ("a\r\n", tarnel_test::ReadFileBytes("src.txt"));
}

TEST(ConsoleReportCopy, ASecondRunIsToldAnotherOneHoldsTheFile) {
  tarnel_test::TempDir dir;
  // A separate set of channels in the same process stands in for another run. It keeps its lock
  // until the end of the test, so the console's attempt below meets a file in use.
  FileChannels firstRun;
  firstRun.LockFile("entity.sub");
  auto run = MakeScriptedConsole("prog", {});
  EXPECT_EQ(1, run->Run([&] { run->LockFile("entity.sub"); }));
  EXPECT_EQ(std::vector<std::string>({"Permission denied in prog",
                                      "  entity.sub: another run in this folder is using it"}),
            run.ErrorLines());
  // The link's target does not exist. The link itself is the reason for the refusal, and the
  // detail says so instead of reporting a missing file.
  std::filesystem::create_symlink("elsewhere", "link.sub");
  auto linked = MakeScriptedConsole("prog", {});
  EXPECT_EQ(1, linked->Run([&] { linked->LockFile("link.sub"); }));
  EXPECT_EQ(std::vector<std::string>({"Path/File access error in prog",
                                      "  link.sub: a symbolic link, which is refused here"}),
            linked.ErrorLines());
}

// A program that catches a failure to look at it sees the message as ever.
TEST(ConsoleReportCopy, TheDetailLeavesTheMessageAsItWas) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {});
  // The call is made outside Run, so the exception reaches the test directly. The detail is
  // already attached when it is thrown and is kept apart from what(), so code that compares
  // messages is not affected by it.
  try {
    run->OpenChannel("missing.asc", FileMode::kInput, 1);
    ADD_FAILURE() << "opened a missing file";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(std::string(kFileNotFound), error.what());
    EXPECT_EQ("missing.asc: no such file in the current folder", error.detail());
  }
}

}  // namespace
}  // namespace textio
