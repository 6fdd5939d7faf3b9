/*
 * Pins, character by character, the number texts and block sizes that the DXF point blocks are
 * built from. PadDecimals runs on tables of values that reach the turns in its layout: a lost
 * minus, rounding at the 16th place, a carry, an exponent. ElevationText cuts the text PadDecimals
 * returns, so a change in the padding can show in its cases too.
 */
#include "markcvt/point_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/test_support.h"

namespace markcvt {
namespace {

using tarnel_test::FailureOf;

TEST(PadDecimals, WritesSixteenDigitsAfterThePoint) {
  // A number text holds 16 significant digits, so 2251799813685248.5 has already become
  // 2251799813685249 before the zeros are added.
  const std::pair<double, std::string> cases[] = {
      {20.5, "20.5000000000000000"},  {-12.25, "-12.2500000000000000"},
      {0, "0.0000000000000000"},      {-0.0, "0.0000000000000000"},
      {0.5, ".5000000000000000"},     {-0.5, "-.5000000000000000"},
      {1.0 / 3, ".3333333333333333"}, {1e15, "1000000000000000.0000000000000000"},
      {1e-16, ".0000000000000001"},   {2251799813685248.5, "2251799813685249.0000000000000000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(text, PadDecimals(value)) << value;
}

TEST(PadDecimals, WritesExponentValuesInPlainDecimal) {
  // 5e-17 has sixteen zeros after the point, and its dropped 5 rounds the last of them up to 1;
  // 1e-17 drops a 1 and stays zero. Just below 0.1, the dropped nine carries through fifteen kept
  // nines into the zero after the point.
  const std::pair<double, std::string> cases[] = {
      {1e16, "10000000000000000.0000000000000000"},
      {-12345678901234567.0, "-12345678901234570.0000000000000000"},
      {1e20, "100000000000000000000.0000000000000000"},
      {0.012345678901234567, ".0123456789012346"},
      {-0.012345678901234561, "-.0123456789012346"},
      {1e-17, ".0000000000000000"},
      {-1e-17, ".0000000000000000"},
      {5e-17, ".0000000000000001"},
      {-5e-17, "-.0000000000000001"},
      {std::nextafter(0.1, 0.0), ".1000000000000000"},
      {-1.7976931348623157e308, "-1797693134862316" + std::string(293, '0') + ".0000000000000000"},
      {4.9e-324, ".0000000000000000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(text, PadDecimals(value)) << value;
}

// Infinity and not-a-number have no digits to lay out: their number texts are padded.
TEST(PadDecimals, PadsTheNumberTextsOfValuesWithoutDigits) {
  EXPECT_EQ("INF.0000000000000000", PadDecimals(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("-INF.0000000000000000", PadDecimals(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ("NAN.0000000000000000", PadDecimals(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ElevationText, CutsAfterTheDigitsWithoutRounding) {
  // The length kept is the place just past the point plus the digits. For 101.379 that place is 4,
  // so -4 keeps nothing, and 40 asks for more than there is and gets the whole text.
  const struct {
    double elevation;
    std::int16_t digits;
    std::string text;
  } cases[] = {
      {100, 2, "100.00"},
      {100.5, 2, "100.50"},
      {-3.456, 2, "-3.45"},
      {101.379, 2, "101.37"},
      {101.379, 0, "101."},
      {101.379, -1, "101"},
      {101.379, -4, ""},
      {101.379, 16, "101.3790000000000000"},
      {101.379, 40, "101.3790000000000000"},
      {0.25, 1, ".2"},
      {1e16, 1, "10000000000000000.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, ElevationText(c.elevation, c.digits)) << c.elevation << " " << c.digits;
  }
}

TEST(ElevationText, CuttingPastTheStartIsIllegal) {
  // 4 - 5 asks for -1 characters, the first length refused.
  EXPECT_EQ(textio::kIllegalFunctionCall, FailureOf([] { ElevationText(101.379, -5); }));
}

TEST(ComputeBlockSizes, HoldsTheLetteringHeightInSinglePrecision) {
  // 80 Leroy units are 0.08 in, which single precision holds a little below: the height for
  // scale 50 is not 4.
  const BlockSizes sizes = ComputeBlockSizes(80, 50, 1);
  EXPECT_EQ(static_cast<double>(0.08f) * 50, sizes.textHeight);
  EXPECT_LT(sizes.textHeight, 4);
  EXPECT_GT(sizes.textHeight, 4 - 1e-7);
  EXPECT_EQ("3.9999999105930330", sizes.textHeightText);
  EXPECT_EQ("48.0192066097603000", sizes.blockScaleText);
  EXPECT_EQ(sizes.textHeight / 0.0833, sizes.blockScale);
}

TEST(ComputeBlockSizes, HeightModeZeroIsAHundredthAndSizesSnap) {
  const BlockSizes one = ComputeBlockSizes(90, 50, 1);  // snaps to 80
  const BlockSizes zero = ComputeBlockSizes(80, 50, 0);
  EXPECT_EQ(ComputeBlockSizes(80, 50, 1).textHeight, one.textHeight);
  // Mode 0 divides by 100 before the map scale comes in, so the last bits may differ from a
  // division afterwards.
  EXPECT_DOUBLE_EQ(one.textHeight / 100, zero.textHeight);
  EXPECT_DOUBLE_EQ(one.blockScale / 100, zero.blockScale);
  EXPECT_EQ(ComputeBlockSizes(80, 50, -3).textHeight, one.textHeight);  // any mode but 0

  const BlockSizes none = ComputeBlockSizes(80, 0, 1);
  EXPECT_EQ("0.0000000000000000", none.textHeightText);
  EXPECT_EQ("0.0000000000000000", none.blockScaleText);
}

}  // namespace
}  // namespace markcvt
