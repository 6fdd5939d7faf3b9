#include "sheetcvt/trimmed_lines.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace sheetcvt {
namespace {

TEST(AfterColon, CutsAtTheFirstColon) {
  EXPECT_EQ("50", AfterColon("SCALE:   50  "));
  EXPECT_EQ("N 45: E", AfterColon("TEXT: N 45: E"));
  EXPECT_EQ("", AfterColon("LAYER:"));
  EXPECT_EQ("12.5", AfterColon("  12.5 "));
  EXPECT_EQ("", AfterColon(":"));
}

// The lines of a file of the given bytes, open on channel 1.
class Lines : public ::testing::Test {
 protected:
  TrimmedLines Of(const std::string& bytes) {
    tarnel_test::WriteFileBytes("f", bytes);
    console_->OpenChannel("f", textio::FileMode::kInput, 1);
    return TrimmedLines(*console_, 1);
  }
  tarnel_test::TempDir dir_;
  tarnel_test::ScriptedConsole console_ = tarnel_test::MakeScriptedConsole("sheetcvt", {});
};

TEST_F(Lines, ReadTrimmedLineKeepsTheLastLineAtTheEnd) {
  TrimmedLines lines = Of("  one  \r\ntwo ");
  EXPECT_EQ("one", lines.ReadTrimmedLine());
  EXPECT_EQ("two", lines.ReadTrimmedLine());
  EXPECT_TRUE(lines.AtEnd());
  EXPECT_EQ("two", lines.ReadTrimmedLine());
  EXPECT_EQ("two", lines.Line());
}

// A file with no line at all reads as empty lines, and so as fields of value 0.
TEST_F(Lines, AnEmptyFileReadsAsEmptyFields) {
  TrimmedLines lines = Of("");
  EXPECT_EQ("", lines.ReadField());
  EXPECT_EQ(0, lines.ReadSingleField());
}

TEST_F(Lines, FieldsAreTheirValuesInTheirKind) {
  TrimmedLines lines = Of("A: 2.5\r\nB: 3.5\r\nC: 0.1\r\nD: 0.1\r\nE: 40000\r\n");
  EXPECT_EQ(2, lines.ReadInt16Field());
  EXPECT_EQ(4, lines.ReadInt16Field());
  EXPECT_EQ(0.1f, lines.ReadSingleField());
  EXPECT_EQ(0.1, lines.ReadDoubleField());
  EXPECT_EQ("Overflow", tarnel_test::FailureOf([&] { lines.ReadInt16Field(); }));
}

}  // namespace
}  // namespace sheetcvt
