// Group codes and reals as DXF readers take them, and groups read across the reader's blocks.
#include "dxfcomplete/group_reader.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using dxfcomplete::Group;
using dxfcomplete::GroupReader;
using dxfcomplete::ParseGroupCode;
using dxfcomplete::ParseReal;

TEST(ParseGroupCode, WholeNumbersWithBlanksAround) {
  int code = -1;
  EXPECT_TRUE(ParseGroupCode("  0", code));
  EXPECT_EQ(0, code);
  EXPECT_TRUE(ParseGroupCode("  70", code));
  EXPECT_EQ(70, code);
  EXPECT_TRUE(ParseGroupCode("999 ", code));
  EXPECT_EQ(999, code);
  EXPECT_FALSE(ParseGroupCode("", code));
  EXPECT_FALSE(ParseGroupCode("   ", code));
  EXPECT_FALSE(ParseGroupCode("1 0", code));
  EXPECT_FALSE(ParseGroupCode("10.0", code));
  EXPECT_FALSE(ParseGroupCode("SECTION", code));
}

TEST(ParseReal, FiniteRealsOnly) {
  double value = 0;
  EXPECT_TRUE(ParseReal(" 100.31 ", value));
  EXPECT_EQ(100.31, value);
  EXPECT_TRUE(ParseReal("+5", value));
  EXPECT_EQ(5, value);
  EXPECT_TRUE(ParseReal("-1e3", value));
  EXPECT_EQ(-1000, value);
  EXPECT_TRUE(ParseReal(".5", value));
  EXPECT_EQ(0.5, value);
  for (const char* text : {"", "n/a", "1,5", "1.5D3", "nan", "inf", "1e999", "12 3"}) {
    EXPECT_FALSE(ParseReal(text, value)) << text;
  }
}

// Groups far beyond one block: every group whole, with its line number and offset, its raw
// bytes exactly the file's.
TEST(GroupReader, GroupsAcrossBlocks) {
  tarnel_test::TempDir temp;
  std::string bytes;
  const int kGroups = 150000;  // about 2.5 MB: the reader's block is 1 MiB
  for (int i = 0; i < kGroups; ++i) bytes += " 10\r\n" + std::to_string(i) + ".125\r\n";
  bytes += "  0\r\nEOF";  // the last line without its end
  tarnel_test::WriteFileBytes("big.dxf", bytes);
  GroupReader reader("big.dxf", "big.dxf");
  Group group;
  std::string joined;
  for (int i = 0; i < kGroups; ++i) {
    ASSERT_TRUE(reader.Next(group));
    ASSERT_EQ(10, group.code);
    ASSERT_EQ(std::to_string(i) + ".125", group.value);
    ASSERT_EQ(2 * i + 1, group.line);
    ASSERT_EQ(joined.size(), group.offset);
    joined += group.raw;
  }
  ASSERT_TRUE(reader.Next(group));
  EXPECT_EQ("EOF", group.value);
  joined += group.raw;
  EXPECT_FALSE(reader.Next(group));
  EXPECT_EQ(bytes, joined);
  EXPECT_FALSE(reader.EndsLinesWithLineFeed());
}

}  // namespace
