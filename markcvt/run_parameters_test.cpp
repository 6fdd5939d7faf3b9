/*
 * Checks how command line words become run parameters: their order, the values of missing ones,
 * rounding and range errors. Only ParametersFromArguments is exercised; the dialogue is not.
 * FailureOf turns a run-time error into its message, so that failures can be compared like values.
 */
#include "markcvt/run_parameters.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace markcvt {
namespace {

using tarnel_test::FailureOf;

TEST(ParametersFromArguments, TakesAllSevenInOrder) {
  const RunParameters p =
      ParametersFromArguments({"PTS.TXT", "OUT.DXF", "50", "0.08", "2", "MISC", "1"});
  EXPECT_EQ("PTS.TXT", p.sourceName);
  EXPECT_EQ("OUT.DXF", p.targetName);
  EXPECT_EQ(50, p.mapScale);
  EXPECT_EQ(80, p.leroySize);  // inches on the command line
  EXPECT_EQ(2, p.elevationDigits);
  EXPECT_EQ("MISC", p.defaultLayer);
  EXPECT_EQ(1, p.heightMode);
}

TEST(ParametersFromArguments, MissingArgumentsAreEmptyOrZero) {
  // With the seventh argument missing, the height mode is 0 although the struct presets 1; the
  // command line always overwrites the preset.
  const RunParameters six = ParametersFromArguments({"A", "B", "20", ".1", "3", "D"});
  EXPECT_EQ(0, six.heightMode);
  EXPECT_EQ(100, six.leroySize);

  const RunParameters one = ParametersFromArguments({"PTS.TXT"});
  EXPECT_EQ("", one.targetName);
  EXPECT_EQ(0, one.mapScale);
  EXPECT_EQ(0, one.leroySize);
  EXPECT_EQ(0, one.elevationDigits);
  EXPECT_EQ("", one.defaultLayer);
  EXPECT_EQ(0, one.heightMode);
}

TEST(ParametersFromArguments, RoundsNumbersAndReadsWordsAsZero) {
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The word X counts as 0 without
  // an error, and the empty sixth argument only keeps the height mode in seventh place.
  const RunParameters p = ParametersFromArguments({"A", "B", "1E2", "X", "2.5", "", "3.5"});
  EXPECT_EQ(100, p.mapScale);
  EXPECT_EQ(0, p.leroySize);
  EXPECT_EQ(2, p.elevationDigits);
  EXPECT_EQ(4, p.heightMode);
  EXPECT_EQ(-3, ParametersFromArguments({"A", "B", "1", "1", "-3"}).elevationDigits);
}

TEST(ParametersFromArguments, SixteenBitArgumentsOutOfRangeAreOverflow) {
  // 32768 is one above the largest 16-bit value. The Leroy size fails in the narrowing to single
  // precision, which ends near 3.4E38.
  const std::vector<std::vector<std::string>> cases = {
      {"A", "B", "50", "0.08", "32768"},
      {"A", "B", "50", "0.08", "-40000"},
      {"A", "B", "50", "0.08", "2", "MISC", "70000"},
      {"A", "B", "50", "1E40"},  // beyond single precision
  };
  for (const auto& arguments : cases) {
    EXPECT_EQ(textio::kOverflow, FailureOf([&] { ParametersFromArguments(arguments); }))
        << testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace markcvt
