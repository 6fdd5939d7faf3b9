// Written items on the console's memory screen and its printer: zones and the room check.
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

// Rows count from 1. Trailing blanks are cut, so a row that ends in a printed number shows no
// blank after it.
std::string Trimmed(const Console& console, int row) { return console.Screen().TrimmedRow(row); }

// Zones start at columns 1, 15, 29, 43 and 57. An item that leaves the cursor exactly on a zone
// start still moves on to the next one.
TEST(ConsoleZones, ItemsMoveToTheNextZoneOrEndTheLine) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  console.WriteItem(kScreen, std::string(13, 'a'), Separator::kZone);
  EXPECT_EQ(15, console.Screen().CursorColumn());
  console.WriteItem(kScreen, "b", Separator::kEnd);
  // Fourteen bytes leave the cursor at 15, itself a zone start, so 14 more blanks follow, up to
  // 29.
  console.WriteItem(kScreen, std::string(14, 'c'), Separator::kZone);
  EXPECT_EQ(29, console.Screen().CursorColumn());
  console.EndLine(kScreen);
  // An item whose last character stands in column 56 ends the line at the zone separator.
  console.WriteItem(kScreen, std::string(56, 'd'), Separator::kZone);
  EXPECT_EQ(4, console.Screen().CursorRow());
  EXPECT_EQ(1, console.Screen().CursorColumn());
  // Column 56 moves to 57, the last zone start allowed; only a zone beyond it ends the line.
  console.WriteItem(kScreen, std::string(55, 'e'), Separator::kZone);
  EXPECT_EQ(57, console.Screen().CursorColumn());
}

// A positive number has a blank where the minus would stand, so " 12 " fills columns 1 to 4 and
// eleven blanks of which one is its own lead to KEY at 15.
TEST(ConsoleZones, NumbersCarryTheirSignAndTrailingBlank) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  console.WriteItem(kScreen, std::int16_t{12}, Separator::kZone);
  console.WriteItem(kScreen, "KEY", Separator::kZone);
  console.WriteItem(kScreen, -2.5, Separator::kZone);
  console.WriteItem(kScreen, std::int16_t{3}, Separator::kEnd);
  EXPECT_EQ(" 12           KEY           -2.5           3", Trimmed(console, 1));
}

TEST(ConsoleRoomCheck, AnItemThatDoesNotFitStartsANewScreenLine) {
  auto run = MakeScriptedConsole("test", {});
  Console& console = *run;
  console.WriteItem(kScreen, std::string(77, 'x'));
  console.WriteItem(kScreen, std::int16_t{123});  // " 123 " at column 78: 3 columns left
  EXPECT_EQ(std::string(77, 'x'), Trimmed(console, 1));
  EXPECT_EQ(" 123", Trimmed(console, 2));
  // The number left the cursor at column 6, so 72 bytes bring it to 78, where the room is 81 - 78
  // = 3.
  console.WriteItem(kScreen, std::string(72, 'y'));
  console.WriteItem(kScreen, "abc");  // exactly fills the row up to column 80
  EXPECT_EQ(" 123 " + std::string(72, 'y') + "abc", console.Screen().Row(2));
  EXPECT_EQ(2, console.Screen().CursorRow());
}

TEST(ConsolePrinter, LinesAndPagesGoToThePrinterFile) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {}, "listing.prn");
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    console.WriteLine(kPrinter, "Layer No.");
    console.WriteItem(kPrinter, "Layer # ");
    // The number ends in column 11, so three blanks lead to the zone start at 15.
    console.WriteItem(kPrinter, std::int16_t{3}, Separator::kZone);
    console.WriteLine(kPrinter, ")");
    console.WriteLine(kPrinter, "\f");
    // The page is on paper while the program goes on, so the user can read it.
    EXPECT_EQ("Layer No.\r\nLayer #  3    )\r\n\f\r\n", tarnel_test::ReadFileBytes("listing.prn"));
    console.WriteLine(kPrinter, "next");
  }));
  // The console still lives here, so the end of Run must itself have brought "next" out of the
  // stream's buffer, with no form feed to flush it.
  EXPECT_EQ("Layer No.\r\nLayer #  3    )\r\n\f\r\nnext\r\n",
            tarnel_test::ReadFileBytes("listing.prn"));
}

// The printer keeps the screen's 80 columns: the room check and the zones that end a line.
TEST(ConsolePrinter, ItemsFollowTheScreensRoomCheckAndZones) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {}, "listing.prn");
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    console.WriteItem(kPrinter, std::string(77, 'x'));
    console.WriteItem(kPrinter, std::int16_t{123});  // " 123 " at column 78 starts a new line
    console.EndLine(kPrinter);
    console.WriteItem(kPrinter, std::string(13, 'a'), Separator::kZone);
    console.WriteItem(kPrinter, std::string(42, 'b'), Separator::kZone);  // at 57: ends the line
    console.WriteItem(kPrinter, std::string(90, 'c'));  // longer than a line: printed whole
    // After 90 bytes the column is 91 and the room 81 - 91 = -10, so even one byte starts a new
    // line.
    console.WriteItem(kPrinter, "d", Separator::kEnd);
  }));
  EXPECT_EQ(std::string(77, 'x') + "\r\n 123 \r\n" + std::string(13, 'a') + " " +
                std::string(42, 'b') + "\r\n" + std::string(90, 'c') + "\r\nd\r\n",
            tarnel_test::ReadFileBytes("listing.prn"));
}

// The form feed line closes the pipe and waits for the shell, so the first job's "end" is in the
// file before the next write starts a second job. Page 2 has no form feed: its job ends with the
// run. The command appends because it runs anew for each page.
TEST(ConsolePrinter, APipedPrinterGetsOneJobPerPage) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {}, "|cat >> jobs.txt; echo end >> jobs.txt");
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    console.WriteLine(kPrinter, "page 1");
    console.WriteLine(kPrinter, "\f");
    console.WriteLine(kPrinter, "page 2");
  }));
  EXPECT_EQ("page 1\r\n\f\r\nend\npage 2\r\nend\n", tarnel_test::ReadFileBytes("jobs.txt"));
}

// The printer is opened by its first write, not when the console is made, so the failure arises
// inside Run, which turns it into status 1 and a log line.
TEST(ConsolePrinter, AnUnusablePrinterIsDeviceUnavailable) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {}, "no/such/dir/printer");
  Console& console = *run;
  EXPECT_EQ(1, console.Run([&] { console.WriteLine(kPrinter, "x"); }));
  EXPECT_EQ(std::vector<std::string>{"Device unavailable in prog"}, run.LogLines());
}

TEST(FileWriting, ConsoleLinesOnFilesAreNeverBrokenAndZonesRunOn) {
  tarnel_test::TempDir dir;
  auto run = tarnel_test::MakeScriptedConsole("test", {});
  Console& console = *run;
  console.OpenChannel("out.txt", FileMode::kOutput, 1);
  console.WriteItem(1, std::string(100, 'a'));
  console.WriteItem(1, std::int16_t{-5}, Separator::kEnd);
  // Column 73 moves on to zone start 85 with 12 blanks; on the screen or the printer any zone past
  // 57 would end the line.
  console.WriteItem(1, std::string(72, 'b'), Separator::kZone);
  console.WriteItem(1, "c", Separator::kEnd);
  console.CloseAll();
  EXPECT_EQ(
      std::string(100, 'a') + "-5 \r\n" + std::string(72, 'b') + std::string(12, ' ') + "c\r\n",
      tarnel_test::ReadFileBytes("out.txt"));
}

}  // namespace
}  // namespace textio
