// Format strings: the two lines in use, numeric and string fields at their edges, the restart
// of the format and its errors.
#include "textio/format_using.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "tests/test_support.h"

namespace textio {
namespace {

using tarnel_test::FailureOf;

// Six numeric fields of five columns each; the blanks between them are literal text and are copied
// as they stand.
constexpr const char* kCounterFormat =
    "     #####        #####       #####        #####         #####         #####";
// Number, text, number, text: the items must come in this order of kinds. Each string field is
// eleven columns wide, its backslashes included.
constexpr const char* kLayerListFormat =
    "   ####     \\         \\        ####       \\         \\";

TEST(FormatUsingTest, EntityCounterLine) {
  using I = std::int16_t;
  EXPECT_EQ("         1           22         333         4444             0         12345",
            FormatUsing(kCounterFormat, {I{1}, I{22}, I{333}, I{4444}, I{0}, I{12345}}));
}

TEST(FormatUsingTest, LayerListLine) {
  using I = std::int16_t;
  // The long name keeps its first eleven characters, with no sign that it was cut.
  EXPECT_EQ("      1     CONTOURS             12       A_VERY_LONG",
            FormatUsing(kLayerListFormat, {I{1}, "CONTOURS", I{12}, "A_VERY_LONG_NAME"}));
  EXPECT_EQ("    260     0                    -1       AB         ",
            FormatUsing(kLayerListFormat, {I{260}, "0", I{-1}, "AB"}));
}

TEST(FormatUsingTest, NumericFields) {
  struct Case {
    const char* format;
    // The case holds the item type itself, so the value reaches FormatUsing with its kind
    // unchanged.
    FormatItem value;
    const char* line;
  };
  // The sign comes from the value before rounding, so -0.4 shows "-0" while -0.0, which is not
  // less than zero, shows "0". In three columns -123 has four characters, one too many, and is
  // written whole after "%".
  const std::vector<Case> cases = {
      {"#####", std::int16_t{0}, "    0"},
      {"#####", std::int16_t{-12}, "  -12"},
      {"#####", std::int32_t{123456}, "%123456"},
      {"###", std::int16_t{-12}, "-12"},
      {"###", std::int16_t{-123}, "%-123"},
      {"##", std::int32_t{123456}, "%123456"},  // four too wide
      {"###", 2.5, "  3"},
      {"###", -2.5, " -3"},
      {"###", 2.5f, "  3"},
      {"###", 0.4, "  0"},
      {"###", -0.4, " -0"},  // negative, though it rounds to zero
      {"###", -0.0, "  0"},
      {"###", 0.49999999999999994, "  0"},
      {"###", 1.4999999f, "  1"},
      {"########################", 1e23, " 99999999999999991611392"},
      // Five or more too wide: "%" and the 64-bit number text of the rounded value.
      {"#", std::int32_t{123456}, "%123456"},
      {"#####", 1e20, "%1D+20"},
      {"#####", -1.5e20, "%-1.5D+20"},
      {"#####", std::numeric_limits<double>::infinity(), "%INF"},
  };
  for (const Case& c : cases) {
    // A variant has no stream output, so a failure names the index of the kind instead of the
    // value.
    EXPECT_EQ(c.line, FormatUsing(c.format, {c.value}))
        << c.format << " with kind " << c.value.index();
  }
}

TEST(FormatUsingTest, StringFields) {
  EXPECT_EQ("ABCDEFGHIJK|", FormatUsing("\\         \\|", {"ABCDEFGHIJKLMN"}));
  EXPECT_EQ("AB         |", FormatUsing("\\         \\|", {"AB"}));
  EXPECT_EQ("AB|", FormatUsing("\\\\|", {"ABC"}));  // no blanks: two columns
  // An empty text still fills its field, here with two blanks.
  EXPECT_EQ("  |", FormatUsing("\\\\|", {""}));
  // A backslash without a closing one is an ordinary character.
  EXPECT_EQ("\\ x 7", FormatUsing("\\ x #", {std::int16_t{7}}));
}

TEST(FormatUsingTest, ItemsRestartTheFormatAndEndTheLine) {
  using I = std::int16_t;
  EXPECT_EQ("A 1 BA 2 BA 3 B", FormatUsing("A## B", {I{1}, I{2}, I{3}}));
  EXPECT_EQ("[ 5] and [", FormatUsing("[##] and [##]", {I{5}}));
  // The third item starts a second round: the lead "x=" is repeated, 3 is filled in, and the text
  // up to the next field, " y=", ends the line.
  EXPECT_EQ("x=1 y=2 x=3 y=", FormatUsing("x=# y=# ", {I{1}, I{2}, I{3}}));
  EXPECT_EQ("7 ab", FormatUsing("# \\\\", {I{7}, "abc"}));
}

TEST(FormatUsingTest, Errors) {
  using I = std::int16_t;
  EXPECT_EQ("Illegal function call", FailureOf([] { FormatUsing("no field", {I{1}}); }));
  EXPECT_EQ("Illegal function call", FailureOf([] { FormatUsing("", {I{1}}); }));
  // A backslash that is never closed is no field, which leaves this format without any.
  EXPECT_EQ("Illegal function call", FailureOf([] { FormatUsing("\\ ", {"a"}); }));
  EXPECT_EQ("Illegal function call", FailureOf([] { FormatUsing(std::string(25, '#'), {I{1}}); }));
  // 24 columns is the widest numeric field accepted, and the empty message means that nothing was
  // raised.
  EXPECT_EQ("", FailureOf([] { FormatUsing(std::string(24, '#'), {I{1}}); }));
  EXPECT_EQ("Type mismatch", FailureOf([] { FormatUsing("###", {"12"}); }));
  EXPECT_EQ("Type mismatch", FailureOf([] { FormatUsing("\\ \\", {1.5}); }));
  // The first item fits its field; the error comes from the second, a number that meets a string
  // field.
  EXPECT_EQ("Type mismatch", FailureOf([] { FormatUsing(kLayerListFormat, {I{1}, I{2}}); }));
}

}  // namespace
}  // namespace textio
