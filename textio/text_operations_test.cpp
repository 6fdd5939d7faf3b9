// The text operations at their edges: positions, empty texts, unsigned bytes and the longest
// text.
#include "textio/text_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace textio {
namespace {

using tarnel_test::FailureOf;

TEST(TextOperationsTest, TrimOnlyBlanks) {
  // The tab stops the trim although blanks stood before it, and the blank at the far end stays
  // because only the front is cut.
  EXPECT_EQ("\tab ", TrimLeft("  \tab "));
  EXPECT_EQ("", TrimLeft("   "));
  EXPECT_EQ("  ab \t", TrimRight("  ab \t  "));
  EXPECT_EQ("", TrimRight(""));
}

TEST(TextOperationsTest, UpperCaseChangesOnlyAsciiLetters) {
  // The bytes {, `, @ and [ (123, 96, 64, 91) sit directly outside a-z and A-Z, so a range check
  // off by one shows here.
  EXPECT_EQ("ABZ{`@[AZ09\xe4\xff", UpperCase("abz{`@[AZ09\xe4\xff"));
}

TEST(TextOperationsTest, EqualIgnoringCaseFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(EqualIgnoringCase("Lot-Line", "LOT-LINE"));
  EXPECT_TRUE(EqualIgnoringCase("", ""));
  EXPECT_FALSE(EqualIgnoringCase("LOT", "LOT "));
  // Each pair differs by 32, just as a and A do, so folding by that bit alone without a range
  // check would make them equal.
  EXPECT_FALSE(EqualIgnoringCase("@[", "`{"));      // the bytes beside the letters
  EXPECT_FALSE(EqualIgnoringCase("\xe4", "\xc4"));  // no code page beyond ASCII
}

TEST(TextOperationsTest, MidLeftRight) {
  EXPECT_EQ("bc", MidText("abc", 2));
  EXPECT_EQ("", MidText("abc", 4));
  EXPECT_EQ("bc", MidText("abc", 2, 5));
  EXPECT_EQ("c", MidText("abc", 3, 1));
  EXPECT_EQ("", MidText("abc", 2, 0));
  EXPECT_EQ("", MidText("abc", 5, 2));
  EXPECT_EQ("Illegal function call", FailureOf([] { MidText("abc", 1, -1); }));
  EXPECT_EQ("Illegal function call", FailureOf([] { MidText("abc", 0); }));
  EXPECT_EQ("Illegal function call", FailureOf([] { MidText("abc", 0, 1); }));

  EXPECT_EQ("", LeftText("abc", 0));
  EXPECT_EQ("ab", LeftText("abc", 2));
  EXPECT_EQ("abc", LeftText("abc", 9));
  EXPECT_EQ("", RightText("abc", 0));
  EXPECT_EQ("bc", RightText("abc", 2));
  EXPECT_EQ("abc", RightText("abc", 9));
  EXPECT_EQ("Illegal function call", FailureOf([] { LeftText("abc", -1); }));
  EXPECT_EQ("Illegal function call", FailureOf([] { RightText("abc", -1); }));
}

TEST(TextOperationsTest, FindText) {
  // Start 1 is already past the length 0, so even an empty sought text gives 0; start 4 in "abc"
  // below fails the same way.
  EXPECT_EQ(0, FindText(1, "", ""));
  EXPECT_EQ(1, FindText(1, "abc", ""));
  EXPECT_EQ(3, FindText(3, "abc", ""));
  EXPECT_EQ(0, FindText(4, "abc", ""));
  EXPECT_EQ(3, FindText(1, "abcabc", "c"));
  // The position counts from the beginning of the text, not from start: 6, not 3.
  EXPECT_EQ(6, FindText(4, "abcabc", "c"));
  EXPECT_EQ(0, FindText(1, "abc", "C"));
  EXPECT_EQ(0, FindText(2, "abc", "ab"));
  EXPECT_EQ(0, FindText(1, "ab", "abc"));
  EXPECT_EQ(0, FindText(9, "abc", "a"));
  // The explicit lengths keep the zero byte. A bare "\0" literal would convert to the empty text,
  // which is found at 1 instead of 2.
  EXPECT_EQ(2, FindText(1, std::string("a\0b", 3), std::string("\0", 1)));
  EXPECT_EQ("Illegal function call", FailureOf([] { FindText(0, "abc", "b"); }));
}

TEST(TextOperationsTest, CompareTextUnsignedBytes) {
  EXPECT_LT(CompareText("a", "b"), 0);
  EXPECT_GT(CompareText("b", "a"), 0);
  EXPECT_LT(CompareText("ab", "abc"), 0);
  EXPECT_GT(CompareText("abc", "ab"), 0);
  EXPECT_EQ(0, CompareText("abc", "abc"));
  EXPECT_EQ(0, CompareText("", ""));
  EXPECT_LT(CompareText("", "a"), 0);
  // Unsigned, \x80 is 128 and above a (97); as a signed char it would be -128 and sort below.
  EXPECT_GT(CompareText("\x80", "a"), 0);
  EXPECT_GT(CompareText("\xff", "\x7f"), 0);
  EXPECT_LT(CompareText("A", "a"), 0);
  EXPECT_GT(CompareText("a ", "a"), 0);
}

TEST(TextOperationsTest, CodesAndRepeats) {
  EXPECT_EQ("A", CharText(65));
  // Built by count because a plain "\0" literal would compare as the empty text.
  EXPECT_EQ(std::string(1, '\0'), CharText(0));
  EXPECT_EQ("\xff", CharText(255));
  EXPECT_EQ("Illegal function call", FailureOf([] { CharText(256); }));
  EXPECT_EQ("Illegal function call", FailureOf([] { CharText(-1); }));

  EXPECT_EQ(65, FirstCode("AB"));
  // Read through a signed char, this byte would come out as -1.
  EXPECT_EQ(255, FirstCode("\xff"));
  EXPECT_EQ("Illegal function call", FailureOf([] { FirstCode(""); }));

  EXPECT_EQ("xxx", RepeatText(3, "xyz"));
  EXPECT_EQ("", RepeatText(0, "x"));
  // Exactly kMaxTextLength bytes still succeed; 32768 below is the first count refused.
  EXPECT_EQ(std::string(32767, '-'), RepeatText(32767, "-"));
  EXPECT_EQ("Illegal function call", FailureOf([] { RepeatText(-1, "x"); }));
  EXPECT_EQ("Illegal function call", FailureOf([] { RepeatText(2, ""); }));
  EXPECT_EQ("Illegal function call", FailureOf([] { RepeatText(32768, "x"); }));
}

TEST(TextOperationsTest, JoinTextLimit) {
  EXPECT_EQ("abcd", JoinText("ab", "cd"));
  // 32000 + 767 = 32767 just fits; one more byte in b makes 32768 and fails.
  EXPECT_EQ(32767u, JoinText(std::string(32000, 'a'), std::string(767, 'b')).size());
  EXPECT_EQ("Illegal function call",
            FailureOf([] { JoinText(std::string(32000, 'a'), std::string(768, 'b')); }));
}

}  // namespace
}  // namespace textio
