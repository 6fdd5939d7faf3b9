/*
 * Checks the layer table's sorting, lookup, limits and name check without a point file. Each table
 * is built by hand through Append, and since the constructor has already made STATION row 1, the
 * first appended row is number 2 until a sort renumbers the rows. The name check runs on a
 * scripted console, and its verdict is compared together with the lines it sent to the printer.
 */
#include "markcvt/layer_table.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace markcvt {
namespace {

using tarnel_test::FailureOf;
using tarnel_test::LineDiff;
using tarnel_test::MakeScriptedConsole;
using tarnel_test::ReadDosLines;
using tarnel_test::TempDir;

std::vector<std::string> OldNames(const LayerTable& table) {
  std::vector<std::string> names;
  for (int r = 1; r <= table.RowCount(); ++r) names.push_back(table.Row(r).oldName);
  return names;
}

// "EPV" comes before "EP_1" because V is 86 and "_" is 95. The byte C9 is 201 unsigned and so
// sorts last; compared as a signed char it would be negative and come first.
TEST(LayerTableSort, OrdersByUnsignedBytesShorterFirst) {
  LayerTable table;  // STATION
  for (const char* name : {"EP", "EPV", "EP_1", "2A", "$X", "-R", "\xC9T", "E"}) {
    table.Append({name, 1, ""});
  }
  table.SortByOldName();
  EXPECT_EQ(
      (std::vector<std::string>{"$X", "-R", "2A", "E", "EP", "EPV", "EP_1", "STATION", "\xC9T"}),
      OldNames(table));
}

TEST(LayerTableSort, MovesWholeRowsAndKeepsThemFindable) {
  LayerTable table;
  table.Append({"TREE", 7, "VEG"});
  table.Append({"EP", 3, ""});
  table.Append({"CURB", 2, "KERB"});
  table.SortByOldName();
  ASSERT_EQ((std::vector<std::string>{"CURB", "EP", "STATION", "TREE"}), OldNames(table));
  EXPECT_EQ(2, table.Row(1).elementCount);
  EXPECT_EQ("KERB", table.Row(1).newName);
  EXPECT_EQ(7, table.Row(4).elementCount);
  EXPECT_EQ("VEG", table.Row(4).newName);
  EXPECT_EQ(4, FindLayerRow(table, "TREE"));
  EXPECT_EQ(3, FindLayerRow(table, "STATION"));
  EXPECT_EQ(1, FindLayerRow(table, "CURB"));
  // Lookup compares old names exactly, so neither a new name nor another case of an old name
  // matches.
  EXPECT_EQ(std::nullopt, FindLayerRow(table, "KERB"));  // new names are not looked up
  EXPECT_EQ(std::nullopt, FindLayerRow(table, "tree"));
}

TEST(LayerTable, HoldsTwoHundredSixtyRows) {
  LayerTable table;
  // Starts at 2 because STATION already fills row 1: 259 appended rows make 260.
  for (int i = 2; i <= 260; ++i) {
    std::string name = "L";
    name += std::to_string(i);
    table.Append({name, 1, ""});
  }
  EXPECT_EQ(260, table.RowCount());
  EXPECT_EQ(textio::kSubscriptOutOfRange, FailureOf([&] { table.Append({"ONE MORE", 1, ""}); }));
}

TEST(LayerTable, CountsUpToTheSixteenBitLimit) {
  LayerTable table;
  // STATION starts at a count of 0, so 32767 calls reach the largest 16-bit value and the next one
  // must fail.
  for (int i = 0; i < 32767; ++i) table.CountPoint(1);
  EXPECT_EQ(32767, table.Row(1).elementCount);
  EXPECT_EQ(textio::kOverflow, FailureOf([&] { table.CountPoint(1); }));
}

TEST(NameInUse, PrefersTheNewNameInCapitals) {
  EXPECT_EQ("EP", NameInUse({"ep", 1, ""}));
  EXPECT_EQ("MISC", NameInUse({"EP", 1, "misc"}));
}

// The printer lines that CheckLayerNames writes for the table, and its verdict.
std::pair<bool, std::vector<std::string>> CheckedLines(const LayerTable& table) {
  TempDir dir;
  auto console = MakeScriptedConsole("markcvt", {});
  bool legal = false;
  EXPECT_EQ(0, console->Run([&] { legal = CheckLayerNames(*console, table); }));
  // No printer file means nothing was printed, which is given back as an empty list.
  if (!std::filesystem::exists("printer.txt")) return {legal, {}};
  return {legal, ReadDosLines("printer.txt")};
}

// Names are checked as they will be used: row 3 is reported for the blank in its new name, and row
// 4 passes because its small letters are raised first. The byte E9 must print as 233, not as a
// negative number. One form feed follows all the reports.
TEST(CheckLayerNames, ReportsEveryIllegalCharacterOfEveryRow) {
  LayerTable table;
  table.Append({"TREE.OAK", 1, ""});
  table.Append({"IP", 1, "edge pav"});
  table.Append({"a-b$c_9", 1, ""});  // legal once in capitals
  table.Append({"OLD/NAME", 1, "NEW\xE9/"});
  const auto [legal, lines] = CheckedLines(table);
  EXPECT_FALSE(legal);
  EXPECT_EQ("", LineDiff(
                    {
                        "Layer #  2  Contains Illegal Character  .  (ASCII code  46 )",
                        "Layer #  3  Contains Illegal Character     (ASCII code  32 )",
                        "Layer #  5  Contains Illegal Character  \xE9  (ASCII code  233 )",
                        "Layer #  5  Contains Illegal Character  /  (ASCII code  47 )",
                        "\f",
                    },
                    lines));
}

// The blanks in the old name do no harm, since the new name replaces it and only the name in use
// is checked.
TEST(CheckLayerNames, PrintsNothingWhenEveryNameIsLegal) {
  LayerTable table;
  table.Append({"EDGE OF PAVEMENT", 1, "Eop-1"});
  const auto [legal, lines] = CheckedLines(table);
  EXPECT_TRUE(legal);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace markcvt
