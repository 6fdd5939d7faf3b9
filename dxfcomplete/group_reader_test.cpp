// Group codes and reals as DXF readers take them, and groups read across the reader's blocks.
#include "dxfcomplete/group_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>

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
  for (const char* text :
       {"", "n/a", "1,5", "1.5D3", "nan", "inf", "1e999", "12 3", "+-1", "++1"}) {
    EXPECT_FALSE(ParseReal(text, value)) << text;
  }
}

// Plain decimals are read without from_chars: each must give from_chars' double exactly,
// at the edges of that shortcut (2^53, 19 digits, 22 decimals, zeros that end a fraction).
TEST(ParseReal, PlainDecimalsAsFromChars) {
  for (const char* text : {"2191578.8055",
                           "2043008.9880000000000000",
                           "1.425000000745058",
                           "0.1",
                           "-0.0",
                           "5.",
                           "-.5",
                           "9007199254740992",
                           "9007199254740993",
                           "900719925474099.3",
                           "1234567890123456789",
                           "12345678901234567890",
                           "0.0000000000000000000001",
                           "0.00000000000000000000001",
                           "1.00000000000000000000000000000001",
                           "000000000000000000000012.5",
                           "3.9999999105930330",
                           "48.0192066097603000",
                           "100000000000000000000000",
                           "1.7976931348623157"}) {
    double expected = 0, value = 1;
    std::from_chars(text, text + std::strlen(text), expected);
    ASSERT_TRUE(ParseReal(text, value)) << text;
    EXPECT_EQ(0, std::memcmp(&expected, &value, sizeof value)) << text << " " << value;
  }
  double value = 0;
  for (const char* text : {".", "-", "-.", "1.2.3", "1-2", "--1"}) {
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
  std::string joined;
  int i = 0;
  reader.ForEach([&](const Group& group) {
    EXPECT_EQ(10, group.code);
    EXPECT_EQ(std::to_string(i) + ".125", group.value);
    EXPECT_EQ(2 * i + 1, group.line);
    EXPECT_EQ(joined.size(), group.offset);
    joined += group.raw;
    return ++i < kGroups + 1;
  });
  EXPECT_EQ(kGroups, i);
  // The last group, its line end cut, is held back for the caller to take or drop.
  ASSERT_NE(nullptr, reader.Tail());
  const Group& tail = *reader.Tail();
  EXPECT_EQ(dxfcomplete::Cut::kInValue, tail.cut);
  EXPECT_EQ(2 * kGroups, reader.LinesRead());
  EXPECT_EQ(0, tail.code);
  EXPECT_EQ("EOF", tail.value);
  EXPECT_EQ(2 * kGroups + 1, tail.line);
  EXPECT_EQ(joined.size(), tail.offset);
  EXPECT_EQ(bytes, joined + std::string(tail.raw));
  EXPECT_FALSE(reader.EndsLinesWithLineFeed());
}

// Groups of every line end and length, as the lines split them, until the visit says stop; and
// each way a file's end can cut its last group.
TEST(GroupReader, LineEndsAndTheCutLastGroup) {
  tarnel_test::TempDir temp;
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> expected;
  for (int i = 0; i < 200000; ++i) {
    const std::string code = i % 3 == 0 ? "  0" : i % 3 == 1 ? " 10" : "999";
    const std::string value(i % 7, 'v');
    bytes += code + (i % 3 == 1 ? "\n" : "\r\n") + value + (i % 2 == 0 ? "\r\n" : "\n");
    expected.emplace_back(code, value);
  }
  tarnel_test::WriteFileBytes("mixed.dxf", bytes);
  GroupReader reader("mixed.dxf", "mixed.dxf");
  std::size_t count = 0;
  reader.ForEach([&](const Group& group) {
    EXPECT_EQ(std::stoi(expected[count].first), group.code);
    EXPECT_EQ(expected[count].second, group.value);
    return ++count < 150000;
  });
  EXPECT_EQ(150000u, count);
  EXPECT_EQ(300000, reader.LinesRead());
  EXPECT_EQ(nullptr, reader.Tail());  // stopped, not cut

  using dxfcomplete::Cut;
  const struct {
    std::string end;
    Cut cut;
    int code;
    std::string value;
  } cuts[] = {
      {"  8\nLAY", Cut::kInValue, 8, "LAY"},
      {"  8\n", Cut::kAfterCode, 8, "  8"},
      {"  8\r", Cut::kInCode, 8, "  8"},
      {"SEC", Cut::kInCode, -1, "SEC"},
      {"  0\r\nENDSEC\r", Cut::kInValue, 0, "ENDSEC"},
  };
  for (const auto& c : cuts) {
    tarnel_test::WriteFileBytes("cut.dxf", "  0\nLINE\n" + c.end);
    GroupReader cutReader("cut.dxf", "cut.dxf");
    cutReader.ForEach([](const Group&) { return true; });
    ASSERT_NE(nullptr, cutReader.Tail()) << c.end;
    EXPECT_EQ(c.cut, cutReader.Tail()->cut) << c.end;
    EXPECT_EQ(c.code, cutReader.Tail()->code) << c.end;
    EXPECT_EQ(c.value, cutReader.Tail()->value) << c.end;
    EXPECT_EQ(3, cutReader.Tail()->line) << c.end;
    EXPECT_EQ(c.end, cutReader.Tail()->raw) << c.end;
    EXPECT_TRUE(cutReader.EndsLinesWithLineFeed());
  }
}

// A bad group code or a line longer than any DXF file holds is refused with its line, deep in
// the file as on its first line; so is a code line left without its value, when refused.
TEST(GroupReader, RefusesWithTheLine) {
  tarnel_test::TempDir temp;
  std::string good;
  for (int i = 0; i < 100000; ++i) good += " 20\r\n1.5\r\n";
  struct Case {
    std::string bytes, message;
  } cases[] = {
      {good + "1 0\r\n1\r\n", "line 200001: the group code \"1 0\" is not a number"},
      {good + " 10\r\n" + std::string(std::size_t{3} << 19, '7') + "\r\n",
       "line 200002: the line is too long for a DXF file"},
      {good + std::string(std::size_t{3} << 19, ' ') + "10\r\n1\r\n",
       "line 200001: the line is too long for a DXF file"},
      {good + " 10", "line 200001: the file ends after a group code, without its value"},
      {"SECTION\r\n", "x.dxf is not a DXF file: it does not begin with a group code"},
      // A negative code is a number too.
      {"  0\r\nSECTION\r\n -1\r\n", "line 3: the file ends after a group code, without its value"},
  };
  for (const Case& c : cases) {
    tarnel_test::WriteFileBytes("x.dxf", c.bytes);
    const std::string failure = tarnel_test::FailureOf([] {
      GroupReader reader("x.dxf", "x.dxf");
      reader.ForEach([](const Group&) { return true; });
      if (reader.Tail() != nullptr) reader.RefuseTail();
    });
    EXPECT_NE(std::string::npos, failure.find(c.message)) << failure;
  }
}

}  // namespace
