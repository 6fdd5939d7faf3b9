/*
 * These tests feed literal lines to the point and description parsers, then whole small files to
 * the two readers through a scripted console. The line tests fix how fields are cut, which key a
 * description gets, which lines are passed over and which stop with an error code. The file tests
 * add what only a channel can show: line ends, the end-of-file mark and blank lines between
 * records. Layer look-up is tested on tables built line by line, where the order of the AddLine
 * calls decides which entry wins.
 */
#include "markcvt/point_file.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace markcvt {
namespace {

using tarnel_test::FailureOf;
using tarnel_test::MakeScriptedConsole;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

// One input line and the fields expected of it; the key is given apart from the description
// because only the key is put in capitals or replaced by a fixed word.
struct PointCase {
  std::string line;
  std::int16_t number;
  double y, x, elevation;
  std::string description, key;
};

TEST(ParsePointLine, CutsTheFourFieldsAndDerivesTheKey) {
  const std::string longText(31, 'A');  // a "+" right after it is no longer a station mark
  // The two long rows straddle the station limit: after 31 letters the "+" is at index 31, outside
  // the part searched, and after 30 it is at index 30, the last one searched. The final row shows
  // a D exponent read like an E, a word for an elevation read as 0, and a tab kept where blanks
  // would be trimmed.
  const PointCase cases[] = {
      {"12,512.25,208.5,101.37,edge of pavement", 12, 512.25, 208.5, 101.37, "edge of pavement",
       "EDGE OF PAVEMENT"},
      {"13,511,201,100,IP 10+50 FOUND", 13, 511, 201, 100, "IP 10+50 FOUND", "STATION"},
      {"14,511,201,100,", 14, 511, 201, 100, "", "NODEF"},
      {"14,511,201,100,    ", 14, 511, 201, 100, "", "NODEF"},
      {"15,513,203,100,EP,NEW", 15, 513, 203, 100, "EP,NEW", "EP,NEW"},
      {"16,1,2,3," + longText + "+1", 16, 1, 2, 3, longText + "+1", longText + "+1"},
      {"16,1,2,3," + longText.substr(1) + "+1", 16, 1, 2, 3, longText.substr(1) + "+1", "STATION"},
      {"   17 , 0 , 5.5 , -2 ,  Tree   oak  ", 17, 0, 5.5, -2, "Tree   oak", "TREE   OAK"},
      {"18,7,0,0,x", 18, 7, 0, 0, "x", "X"},
      {"12.5,1,1,1,A", 12, 1, 1, 1, "A", "A"},
      {"13.5,1,1,1,A", 14, 1, 1, 1, "A", "A"},
      {"-32768,1,1,1,A", -32768, 1, 1, 1, "A", "A"},
      {"32767.4,1,1,1,A", 32767, 1, 1, 1, "A", "A"},
      {"1,1.5D3,-2E-1,x,\tA", 1, 1500, -0.2, 0, "\tA", "\tA"},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<PointRecord> record = ParsePointLine(c.line);
    // An assertion, not an expectation: the lines below dereference the record, which must not
    // happen when it is empty.
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(c.number, record->number);
    // The reals are compared exactly, so the parser must give the very double the compiler makes
    // of the literal.
    EXPECT_EQ(c.y, record->y);
    EXPECT_EQ(c.x, record->x);
    EXPECT_EQ(c.elevation, record->elevation);
    EXPECT_EQ(c.description, record->description);
    EXPECT_EQ(c.key, record->key);
  }
}

TEST(ParsePointLine, SkipsBlankLinesAndPointsAtZeroZero) {
  // Words read as 0, so the title line falls under the same 0,0 rule as point 5, and -0 compares
  // equal to 0. A single zero coordinate is not enough to drop a point, as the rows with 17 and 18
  // above show.
  for (const char* line :
       {"", "     ", "5,0,0,100,EP", "PNT,NORTH,EAST,ELEV,DESC", "5,-0,0,1,EP"}) {
    EXPECT_FALSE(ParsePointLine(line).has_value()) << line;
  }
}

TEST(ParsePointLine, RefusesLinesItCannotCut) {
  // The second line has all four numbers but only three commas: the comma before the description
  // is required even when no description follows. The tab is not trimmed as a blank, so that line
  // counts as text without commas.
  for (const char* line : {"12", "12,512.25,208.5,101.37", "a,b,c", "\t"}) {
    EXPECT_EQ(textio::kIllegalFunctionCall, FailureOf([&] { ParsePointLine(line); })) << line;
  }
}

TEST(ParsePointLine, PointNumberBeyondSixteenBitsIsOverflow) {
  // 32767.5 rounds to 32768 and overflows, where 32767.4 above still fits. The last line lies at
  // 0,0 and would be skipped, but its number is converted first and fails.
  for (const char* line : {"32768,1,1,1,A", "-32769,1,1,1,A", "32767.5,1,1,1,A", "1E9,0,0,0,A"}) {
    EXPECT_EQ(textio::kOverflow, FailureOf([&] { ParsePointLine(line); })) << line;
  }
}

// Reads every record of a point file made of the given bytes.
std::vector<PointRecord> ReadAll(std::string_view bytes) {
  // Declared before the console, so it is destroyed after it.
  TempDir dir;
  WriteFileBytes("points.txt", bytes);
  auto console = MakeScriptedConsole("markcvt", {});
  std::vector<PointRecord> records;
  console->OpenChannel("points.txt", textio::FileMode::kInput, 1);
  while (auto record = ReadPointRecord(*console, 1)) records.push_back(*record);
  console->CloseAll();
  return records;
}

TEST(ReadPointRecord, GivesTheLastRecordHoweverTheFileEnds) {
  // The \x1A byte ends the file wherever it stands: directly after "b b" it stays out of the
  // description, and the garbage behind it is never cut, which would fail for want of commas.
  for (std::string_view ending : {"\r\n", "", "\x1A", "\r\n\x1A garbage\r\n", "\r\n\r\n   \r\n"}) {
    const std::vector<PointRecord> records = ReadAll(
        std::string("TITLE,LINE,,,\r\n1,10,20,30,A\r\n\r\n2,11,21,31,b b") + std::string(ending));
    ASSERT_EQ(2u, records.size()) << testing::PrintToString(std::string(ending));
    EXPECT_EQ(2, records[1].number);
    EXPECT_EQ("b b", records[1].description);
    EXPECT_EQ("B B", records[1].key);
  }
}

TEST(ReadPointRecord, LineFeedsAloneDoNotEndALine) {
  // In a file with CR line ends a bare LF is part of its line; the description holds the rest.
  const std::vector<PointRecord> records = ReadAll("1,10,20,30,A\n2,11,21,31,B\n\r\n");
  // The first four commas are used up before the first line feed, so the second point's commas are
  // plain description text.
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("A\n2,11,21,31,B\n", records[0].description);
}

std::string CodeLine(std::string code, std::string_view layer) {
  // resize cuts as well as pads, so the layer always starts at index 39, whatever the length of
  // the code.
  code.resize(39, ' ');
  return code + std::string(layer);
}

TEST(DescriptionTable, ReadsTheCodeColumnAndTheLayerAfterIt) {
  DescriptionTable table;
  table.AddLine(CodeLine("EDGE OF PAVEMENT", "EP"));
  table.AddLine(CodeLine("  tree oak  ", "  veg  tree  "));
  table.AddLine("SHORT CODE");
  table.AddLine("");
  table.AddLine(CodeLine("", "ORPHAN"));
  table.AddLine(std::string(39, 'C') + "X" + "LAYER");  // a code filling its column
  // Six lines give four entries: the empty line and the one with a layer but no code add nothing.
  // In the last entry the X at index 39 already belongs to the layer.
  ASSERT_EQ(4u, table.Entries().size());
  EXPECT_EQ("EDGE OF PAVEMENT", table.Entries()[0].code);
  EXPECT_EQ("EP", table.Entries()[0].layerName);
  EXPECT_EQ("TREE OAK", table.Entries()[1].code);
  EXPECT_EQ("VEG  TREE", table.Entries()[1].layerName);
  EXPECT_EQ("SHORT CODE", table.Entries()[2].code);
  EXPECT_EQ("", table.Entries()[2].layerName);
  EXPECT_EQ(std::string(39, 'C'), table.Entries()[3].code);
  EXPECT_EQ("XLAYER", table.Entries()[3].layerName);
}

TEST(DescriptionTable, HoldsTwoHundredSixtyEntries) {
  DescriptionTable table;
  for (int i = 1; i <= 260; ++i) {
    std::string code = "C";
    code += std::to_string(i);
    table.AddLine(CodeLine(code, "L"));
    table.AddLine("");  // blank lines are no entries
  }
  EXPECT_EQ(260u, table.Entries().size());
  // The limit counts entries, not lines: 520 lines have gone in by now, and only the next code is
  // refused.
  EXPECT_EQ(textio::kSubscriptOutOfRange, FailureOf([&] { table.AddLine(CodeLine("C261", "L")); }));
}

TEST(ResolveLayerKey, MapsByTheFirstEntryOfACode) {
  DescriptionTable table;
  // The empty first entry for EP must win over PAVE, so the order of these two lines matters.
  table.AddLine(CodeLine("EP", ""));
  table.AddLine(CodeLine("EP", "PAVE"));
  table.AddLine(CodeLine("EDGE OF PAVEMENT", "EOP"));
  table.AddLine(CodeLine("NODEF", "MISC"));
  table.AddLine(CodeLine("IRON PIN", ""));
  const struct {
    std::string key;
    std::string name;
    bool mapped;
  } cases[] = {
      {"EP", "EP", false},
      {"EDGE OF PAVEMENT", "EOP", true},
      {"EDGE_OF_PAVEMENT", "EDGE_OF_PAVEMENT", false},
      {"EDGE OF  PAVEMENT", "EDGE_OF__PAVEMENT", false},
      {"NODEF", "MISC", true},
      {"STATION", "STATION", false},
      {"IRON PIN", "IRON_PIN", false},
      {"EP ", "EP_", false},
  };
  // Keys are matched exactly as given: the underscore spelling, the doubled blank and the trailing
  // blank each miss their entry, and each blank then becomes its own "_".
  for (const auto& c : cases) {
    const LayerKey layer = ResolveLayerKey(table, c.key);
    EXPECT_EQ(c.name, layer.name) << c.key;
    EXPECT_EQ(c.mapped, layer.mapped) << c.key;
  }
}

TEST(LoadDescriptionTable, ReadsTheFileToItsEnd) {
  TempDir dir;
  // The last line has no line end and must still be read; the blank line between the two is no
  // entry.
  WriteFileBytes("DC_LAYER", CodeLine("ep", "pave") + "\r\n\r\n" + CodeLine("TREE", "VEG"));
  auto console = MakeScriptedConsole("markcvt", {});
  console->OpenChannel("DC_LAYER", textio::FileMode::kInput, 1);
  const DescriptionTable table = LoadDescriptionTable(*console, 1);
  console->CloseAll();
  EXPECT_EQ("PAVE", ResolveLayerKey(table, "EP").name);
  EXPECT_EQ("VEG", ResolveLayerKey(table, "TREE").name);
  EXPECT_EQ(2u, table.Entries().size());
}

}  // namespace
}  // namespace markcvt
