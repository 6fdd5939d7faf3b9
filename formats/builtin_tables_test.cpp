// The built-in tables: linetypes by letter and by name, and the Leroy size rule.
#include "formats/builtin_tables.h"

#include <gtest/gtest.h>

#include <utility>

namespace formats {
namespace {

TEST(Linetypes, LettersAToIAndTheirPatterns) {
  EXPECT_EQ("CONTINUOUS", LinetypeOfLetter('A')->name);
  EXPECT_EQ("DOT", LinetypeOfLetter('B')->name);
  EXPECT_EQ("PHANTOM", LinetypeOfLetter('G')->name);
  EXPECT_EQ("CONTINUOUS", LinetypeOfLetter('H')->name);  // drawn piece by piece by sheetcvt
  EXPECT_EQ("CONTINUOUS", LinetypeOfLetter('I')->name);
  for (char letter : {'@', 'J', 'a', '\xC8'}) EXPECT_EQ(nullptr, LinetypeOfLetter(letter));
  EXPECT_EQ(4u, LinetypeNamed("DASHDOT")->pattern.size());
  EXPECT_EQ(0.5, LinetypeNamed("DASHDOT")->pattern[0]);
  EXPECT_TRUE(LinetypeNamed("CONTINUOUS")->pattern.empty());
  EXPECT_EQ(nullptr, LinetypeNamed("dot"));  // names are given in capitals
  EXPECT_EQ(nullptr, LinetypeNamed("BORDER"));
}

TEST(LargestLeroySizeNotAbove, FortyBelowTheSmallest) {
  const std::pair<double, int> cases[] = {
      {90, 80}, {39, 40},   {600, 500},   {175, 175},   {40, 40},      {500, 500},
      {0, 40},  {-5, 40},   {80.5f, 80},  {79.9f, 60},  {499.9f, 425}, {1e30f, 500},
      {41, 40}, {99.6, 80}, {-32768, 40}, {32767, 500},
  };
  for (const auto& [size, snapped] : cases) {
    EXPECT_EQ(snapped, LargestLeroySizeNotAbove(size)) << size;
  }
}

}  // namespace
}  // namespace formats
