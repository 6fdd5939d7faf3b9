// The text-to-number rule: decimals with blanks inside, where a number stops, radix prefixes,
// overflow and underflow, long digit strings, and the short road for plain decimals.
#include "textio/parse_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace textio {
namespace {

using tarnel_test::FailureOf;

struct ParseCase {
  // A std::string, not a pointer, because some cases are joined at run time, such as a 1 followed
  // by 5000 zeros.
  std::string text;
  double value;
};

// Compares with exact equality, so a result one unit off in the last place fails. Equality cannot
// tell -0 from 0, which is why the sign of zero is tested apart with std::signbit.
void ExpectParsed(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    EXPECT_EQ(c.value, ParseNumber(c.text)) << '"' << c.text << '"';
  }
}

// Texts without a digit, such as "." or "-", give 0 instead of failing. D and E mean the same
// exponent.
TEST(ParseNumberTest, Decimal) {
  ExpectParsed({
      {"", 0},
      {"abc", 0},
      {".", 0},
      {"-", 0},
      {" -1.5E3", -1500},
      {"1.5D-2", 0.015},
      {"1.5d-2", 0.015},
      {"2e2", 200},
      {"+7", 7},
      {".5", 0.5},
      {"-.25", -0.25},
      {"5.", 5},
      {"1523456.7891", 1523456.7891},
      {"\t\n 42", 42},
      {"0.1", 0.1},
      {"1.7976931348623157D308", std::numeric_limits<double>::max()},
      {"4.9D-324", std::numeric_limits<double>::denorm_min()},
  });
}

// A blank right after the digits, or between the sign and the first digit, makes the plain scan
// give up, so these cases run through ScanDecimal, whose peek skips the blanks.
TEST(ParseNumberTest, BlanksInsideAreIgnored) {
  ExpectParsed({
      {"1 2", 12},
      {"- 5", -5},
      {"1 . 5", 1.5},
      {"1\r2", 12},
      {"1\t2\n3", 123},
      {"1.5 D -2", 0.015},
      {"1E 2", 100},
  });
}

// An exponent letter after a digit is taken even when no exponent digits follow, so "1E" and
// "1E--5" keep exponent 0 and give 1. A leading carriage return is not skipped by ScanNumber
// itself but by the full rule.
TEST(ParseNumberTest, StopsAtTheFirstCharacterThatDoesNotFit) {
  ExpectParsed({
      {"12.5 abc", 12.5},
      {"-33/ab", -33},
      {"1.2.3", 1.2},
      {"1E5.5", 100000},
      {"1E", 1},
      {"1E+", 1},
      {"1E--5", 1},
      {"E5", 0},
      {"++1", 0},
      {"1,5", 1},
      {"\r5", 5},
  });
}

// The width follows from the value, not from the number of digits written: &HFFFF fits 16 bits and
// gives -1, a trailing & widens it to 65535, and &H00000000000FF is still 255.
TEST(ParseNumberTest, RadixPrefixes) {
  ExpectParsed({
      {"&HF", 15},
      {"&hff", 255},
      {"&HA", 10},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&HFFFF&", 65535},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&HFFFFFFFF&", -1},
      {"&H80000000", -2147483648.0},
      {"&H00000000000FF", 255},
      {"&O17", 15},
      {"&o777", 511},
      {"&17", 15},
      {"&177777", -1},
      {"&O37777777777", -1},
      {"&8", 0},
      {"&H", 0},
      {"&", 0},
      {"&H1G", 1},
      {"&H 1", 0},  // nothing is skipped inside a radix number
      {"  &H10", 16},
  });
}

// &H100000000 and &O40000000000 are both 2^32, the first pattern past 32 bits. For 123456789E301
// the leading digit stands at 10^8, and 8 + 301 is above 0, so the range error counts as too
// large.
TEST(ParseNumberTest, Overflow) {
  for (const char* text :
       {"1E99999", "-1E99999", "1.8D308", "-1.8D308", "&H100000000", "&O40000000000",
        "&HFFFFFFFFFFFFFFFFFFFF", "1E999999999999999999", "123456789E301"}) {
    EXPECT_EQ("Overflow", FailureOf([&] { ParseNumber(text); })) << text;
    // ScanNumber reports the same condition through its flag, without failing.
    EXPECT_TRUE(ScanNumber(text).overflow) << text;
  }
}

// The long fraction has no exponent at all: its first nonzero digit stands at 10^-401, and that
// negative power marks the range error as too small, hence zero.
TEST(ParseNumberTest, BeyondTheSmallestIsZero) {
  ExpectParsed({
      {"1E-99999", 0},
      {"-1E-99999", 0},
      {"1E-999999999999999999", 0},
      {"2D-324", 0},
      {"0E99999", 0},
      {"0." + std::string(400, '0') + "1", 0},
  });
  EXPECT_FALSE(std::signbit(ParseNumber("-1E-400")));
  // This one takes the plain scan, which leaves the minus off when the digits are 0; the line
  // before goes through the full rule.
  EXPECT_FALSE(std::signbit(ParseNumber("-0")));
}

TEST(ParseNumberTest, LongDigitStrings) {
  const std::string zeros(5000, '0');
  // 1 + 2^-53 lies exactly halfway between 1 and the next double; a digit far out decides.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  // Texts past 64 characters move from the stack buffer to the heap. The tie itself has 55 and
  // stays on the stack, while the same tie with 5000 zeros and a 1 must keep its last digit to
  // round up.
  ExpectParsed({
      {"1" + zeros + "E-5000", 1},
      {"0." + zeros + "15E5001", 1.5},
      {zeros + "42", 42},
      {half, 1},
      {half + zeros + "1", std::nextafter(1.0, 2.0)},
  });
}

TEST(ParseNumberTest, ScanEndsJustPastTheNumber) {
  struct Case {
    const char* text;
    std::size_t end;
  };
  // The end counts from the start of the whole text, skipped blanks included, but blanks after the
  // number stay outside: "  -7  " ends at 4. A lone point is consumed although it yields no
  // number.
  for (const Case& c : std::vector<Case>{{"12.5 abc", 4},
                                         {"  -7  ", 4},
                                         {"1 2 ", 3},
                                         {"1E", 2},
                                         {"1E5,2", 3},
                                         {"&HFF&x", 5},
                                         {"&H", 2},
                                         {"&HZ", 2},
                                         {"E5", 0},
                                         {"abc", 0},
                                         {"   ", 3},
                                         {"", 0},
                                         {".", 1}}) {
    EXPECT_EQ(c.end, ScanNumber(c.text).end) << '"' << c.text << '"';
  }
}

// Plain decimals take a shorter road; it must end where the full rule ends, at the same value.
TEST(ParseNumberTest, PlainDecimalsAgreeWithTheFullReading) {
  struct Case {
    const char* text;
    double value;
    std::size_t end;
  };
  // The short road needs at most 19 digits with a value up to 2^53, so 9007199254740992 still
  // takes it and 9007199254740993 does not. Leading zeros count as digits, which sends 1e-22
  // written out to the full rule.
  for (const Case& c : std::vector<Case>{
           {"1523456.7891", 1523456.7891, 12},
           {"-0.5", -0.5, 4},
           {"+12,3", 12, 3},
           {"9007199254740992", 9007199254740992.0, 16},
           {"9007199254740993", 9007199254740992.0, 16},  // beyond 2^53: the nearest even
           {"0.1000000000000000055511151231257827", 0.1, 36},
           {"1234567890123456789", 1234567890123456789.0, 19},
           {"12345678901234567890", 12345678901234567890.0, 20},
           {"0.0000000000000000000001", 1e-22, 24},
           {"0.00000000000000000000001", 1e-23, 25},
           {"12.5.3", 12.5, 4},
           {"-33/letters", -33, 3},
           {"7\r", 7, 1},
       }) {
    const ScannedNumber scanned = ScanNumber(c.text);
    EXPECT_EQ(c.value, scanned.value) << c.text;
    EXPECT_EQ(c.end, scanned.end) << c.text;
  }
  EXPECT_FALSE(std::signbit(ParseNumber("-0.000")));
}

// --- Texts that cannot overflow -----------------------------------------------------------

TEST(CannotOverflowTest, PlainDigitsShorterThanThreeHundredBytes) {
  const std::string longest(299, '9');
  for (const std::string& text :
       {std::string(), std::string("1"), std::string("-7.5"), std::string("500.5,-200.25,+12 .5"),
        std::string("\t1 2\r\n"), std::string("1234567,1234567,1234567"), longest}) {
    EXPECT_TRUE(CannotOverflow(text)) << '"' << text << '"';
  }
  EXPECT_FALSE(ScanNumber(longest).overflow);
  // Refused for its length alone: 300 nines would still fit a 64-bit real.
  EXPECT_FALSE(CannotOverflow(longest + "9"));
}

// An exponent letter or a radix prefix is seen wherever the eight-byte steps put it, in texts
// shorter and longer than a step; any other letter is refused too and only makes the caller
// read.
TEST(CannotOverflowTest, ALetterOrAmpersandAnywhereMustBeRead) {
  for (const char mark : {'E', 'e', 'D', 'd', '&', 'N', 'x'}) {
    // Sizes below 8 are checked byte by byte. At 20, whole words cover bytes 0 to 15 and only the
    // extra word over the last eight bytes sees a mark at 16 to 19.
    for (std::size_t size = 1; size <= 20; ++size) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string text(size, '1');
        text[at] = mark;
        EXPECT_FALSE(CannotOverflow(text)) << '"' << text << '"';
      }
    }
  }
}

}  // namespace
}  // namespace textio
