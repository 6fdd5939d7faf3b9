/*
 * Writes small files byte for byte, opens them on channel 1 of a scripted console and checks what
 * the two readers return. The point tests share a helper that drains the channel into a vector,
 * while the table test looks its layers up through ResolveLayerKey once the channel is closed.
 */
#include "markcvt/point_file.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace markcvt {
namespace {

using tarnel_test::MakeScriptedConsole;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

// Reads every record of a point file made of the given bytes.
std::vector<PointRecord> ReadAll(std::string_view bytes) {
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
  // No ending may lose record 2 or add a third: text after 0x1A and lines of blanks count for
  // nothing.
  for (std::string_view ending : {"\r\n", "", "\x1A", "\r\n\x1A garbage\r\n", "\r\n\r\n   \r\n"}) {
    const std::vector<PointRecord> records = ReadAll(
        std::string("TITLE,LINE,,,\r\n1,10,20,30,A\r\n\r\n2,11,21,31,b b") + std::string(ending));
    // A wrong count ends the test here, since records[1] below could be out of range.
    ASSERT_EQ(2u, records.size()) << testing::PrintToString(std::string(ending));
    EXPECT_EQ(2, records[1].number);
    EXPECT_EQ("b b", records[1].description);
    EXPECT_EQ("B B", records[1].key);
  }
}

TEST(ReadPointRecord, LineFeedsAloneDoNotEndALine) {
  // In a file with CR line ends a bare LF is part of its line; the description holds the rest.
  const std::vector<PointRecord> records = ReadAll("1,10,20,30,A\n2,11,21,31,B\n\r\n");
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("A\n2,11,21,31,B\n", records[0].description);
}

// Puts the layer name at column 40: "ep" is followed by 37 blanks, and a code over 39 characters
// would be cut.
std::string CodeLine(std::string code, std::string_view layer) {
  code.resize(39, ' ');
  return code + std::string(layer);
}

TEST(LoadDescriptionTable, ReadsTheFileToItsEnd) {
  TempDir dir;
  WriteFileBytes("DC_LAYER", CodeLine("ep", "pave") + "\r\n\r\n" + CodeLine("TREE", "VEG"));
  auto console = MakeScriptedConsole("markcvt", {});
  console->OpenChannel("DC_LAYER", textio::FileMode::kInput, 1);
  const DescriptionTable table = LoadDescriptionTable(*console, 1);
  console->CloseAll();
  EXPECT_EQ("PAVE", ResolveLayerKey(table, "EP").name);
  EXPECT_EQ("VEG", ResolveLayerKey(table, "TREE").name);
  // The blank line between the two codes makes no entry.
  EXPECT_EQ(2u, table.Entries().size());
}

}  // namespace
}  // namespace markcvt
