// The question convention and keys, on a scripted console.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iterator>
#include <new>
#include <utility>

#include "tests/test_support.h"
#include "textio/console.h"
#include "textio/terminal.h"

namespace textio {
namespace {

using tarnel_test::MakeScriptedConsole;

std::string Trimmed(const Console& console, int row) { return console.Screen().TrimmedRow(row); }

// The typed lines are given in turn until one is accepted, so each case has one redo fewer than it
// has lines.
struct TextAnswerCase {
  std::vector<std::string> typed;
  std::string answer;
  int redos;
};

TEST(ConsoleAsk, TextAnswers) {
  // Without quotes, blanks around the answer are dropped and a comma rejects it. An opening quote
  // keeps commas; if no quote closes it, the rest of the line is the answer, and after a closing
  // quote only blanks may follow.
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
    EXPECT_EQ(0u, run.keyboard->Remaining());
    // The questions were asked outside Run; an empty program is run before the log is read.
    console.Run([] {});
    int redos = 0;
    for (const auto& line : run.LogLines()) redos += line == "Redo from start";
    EXPECT_EQ(c.redos, redos) << c.typed[0];
  }
}

TEST(ConsoleAsk, PromptFormsAndEcho) {
  auto run = MakeScriptedConsole("test", {"x.asc", "y"});
  Console& console = *run;
  console.AskText("Name of source file ");
  console.AskText("Plain ? ", AskForm::kPlain);
  EXPECT_EQ("Name of source file ? x.asc", Trimmed(console, 1));
  EXPECT_EQ("Plain ? y", Trimmed(console, 2));
  EXPECT_EQ(3, console.Screen().CursorRow());
}

// A rejected line uses up one entry of the script, so a single call may take several. "Overflow"
// is shown only when the whole line is one number: "12abc" stops at the "a" and gets the redo line
// alone.
TEST(ConsoleAsk, NumericAnswersAreCheckedAndAskedAgain) {
  auto run = MakeScriptedConsole("test", {"12abc", "1,2", "40000", "", "1 2", "2.5", "&HFF",
                                          "-3.5  ", "1e39", "0.1", "1D400", "7"});
  Console& console = *run;
  // The 0 comes from the empty fourth line, which counts as a number without digits. Before it,
  // 40000 scans well but fails in ToInt16.
  EXPECT_EQ(0, console.AskInt16("n"));   // after the three rejected answers
  EXPECT_EQ(12, console.AskInt16("n"));  // blanks inside a number are ignored
  EXPECT_EQ(2, console.AskInt16("n"));   // halves go to the even integer
  EXPECT_EQ(255, console.AskInt16("n"));
  EXPECT_EQ(-4, console.AskInt16("n"));
  EXPECT_EQ(0.1f, console.AskSingle("s"));  // 1e39 does not fit a 32-bit real
  // Here the scan itself reports the overflow, before any conversion.
  EXPECT_EQ(7.0, console.AskDouble("d"));   // 1D400 does not fit a 64-bit real
  console.Run([] {});
  std::vector<std::string> log = run.LogLines();
  std::vector<std::string> expected = {
      "n? 12abc", "Redo from start", "n? 1,2",   "Redo from start", "n? 40000",
      "Overflow", "Redo from start", "n?",       "n? 1 2",          "n? 2.5",
      "n? &HFF",  "n? -3.5",         "s? 1e39",  "Overflow",        "Redo from start",
      "s? 0.1",   "d? 1D400",        "Overflow", "Redo from start", "d? 7"};
  EXPECT_EQ("", tarnel_test::LineDiff(expected, log));
}

TEST(ConsoleKeys, KeysComeFromTheScriptAndNothingIsShown) {
  auto run = MakeScriptedConsole("test", {"y", std::string("\0H", 2)});
  Console& console = *run;
  EXPECT_EQ("y", console.WaitKey());
  // The length is given because the key's first byte is NUL, which would end a plain literal.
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
  // The prompt is written before the keyboard is read, so it stands in the log, on the line
  // "Waiting" left open.
  std::vector<std::string> expected = {"WaitingName?", "Input past end of file in prog"};
  EXPECT_EQ("", tarnel_test::LineDiff(expected, run.LogLines()));
}

// ReadKey may return an empty key, but for WaitKey an empty key also means the end of the input.
TEST(ConsoleEnd, KeyWaitPastEndOfInputIsAnError) {
  auto run = MakeScriptedConsole("prog", {});
  Console& console = *run;
  EXPECT_EQ(1, console.Run([&] { console.WaitKey(); }));
  EXPECT_EQ(std::vector<std::string>{"Input past end of file in prog"}, run.LogLines());
}

}  // namespace
}  // namespace textio
