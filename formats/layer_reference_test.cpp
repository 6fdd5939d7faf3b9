// tnacadla.ndx lines into entries, and the look-ups by key and by layer name.
#include "formats/layer_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"
#include "textio/error.h"

namespace formats {
namespace {

using tarnel_test::FailureOf;

// Loads lines through AddLine, then checks the stored fields, the errors and both look-ups. Most
// small tables begin with this line because entry 0 takes no part in a look-up, so the line under
// test lands in entry 1. The fixture further down builds one larger table, with repeated keys and
// names and an entry on each side of the search limit.
constexpr const char* kHeader = "0 KEY NAME 0 A 0 first line";

// A line's position in the vector is also its entry index. The first line that fails ends the
// load.
LayerReference Load(const std::vector<std::string>& lines) {
  LayerReference layers;
  for (const std::string& line : lines) layers.AddLine(line);
  return layers;
}

// Gives the error's text, or an empty string when every line loads.
std::string LoadFailure(const std::vector<std::string>& lines) {
  return FailureOf([&] { Load(lines); });
}

TEST(LayerReferenceLine, SplitsSevenBlankSeparatedFields) {
  const LayerReference layers =
      Load({"0 KEY NAME 0 A 0 first line", "  7   10    ROADS  3 D   -2   Road  centre lines  "});
  EXPECT_EQ(2, layers.lines);
  const LayerTable& table = layers.entries;
  EXPECT_EQ("KEY", table[0].key);
  const LayerEntry& roads = table[1];
  EXPECT_EQ("10", roads.key);
  EXPECT_EQ("ROADS", roads.name);
  EXPECT_EQ(3, roads.colour);
  EXPECT_EQ("D", roads.linetype);
  EXPECT_EQ(-2, roads.spare);
  // Blanks are trimmed only around each cut, so the double blank inside the last field is kept.
  EXPECT_EQ("Road  centre lines", roads.rest);
  // Entry 2 was never loaded and still holds its defaults.
  EXPECT_EQ("", table[2].key);
  EXPECT_EQ(0, table[2].colour);
}

TEST(LayerReferenceLine, NumberFieldsRoundHalvesToEven) {
  // Each half goes to its even neighbour: 2.5 to 2, 3.5 to 4, 1.5 to 2 and -0.5 to 0. The leading
  // x does no harm, as that field is cut but not parsed.
  const LayerTable table = Load({kHeader, "x K N 2.5 A 3.5 r", "x K N 1.5 A -0.5 r"}).entries;
  EXPECT_EQ(2, table[1].colour);
  EXPECT_EQ(4, table[1].spare);
  EXPECT_EQ(2, table[2].colour);
  EXPECT_EQ(0, table[2].spare);
}

TEST(LayerReferenceLine, TabsAreNoSeparators) {
  // The tab stays inside the key, so L, the next text after a blank, becomes the name.
  const LayerTable table = Load({kHeader, "x K\tN L 3 A 0 r"}).entries;
  EXPECT_EQ("K\tN", table[1].key);
  EXPECT_EQ("L", table[1].name);
}

TEST(LayerReferenceLine, BadLinesAreRefused) {
  EXPECT_EQ("Illegal function call", LoadFailure({kHeader, ""}));
  EXPECT_EQ("Illegal function call", LoadFailure({kHeader, "   "}));
  EXPECT_EQ("Illegal function call", LoadFailure({kHeader, "x K N 3 A 0"}));  // no field 6
  // The line is trimmed before it is cut, so trailing blanks cannot stand in for the missing
  // description.
  EXPECT_EQ("Illegal function call", LoadFailure({kHeader, "x K N 3 A 0  "}));
  // Without its leading number every field moves one place left, and the cut for the pen finds no
  // blank after "rest".
  EXPECT_EQ("Illegal function call", LoadFailure({kHeader, "K N 3 A 0 rest"}));
  EXPECT_EQ("Illegal function call", LoadFailure({"oneword"}));  // the first line too
  EXPECT_EQ("Overflow", LoadFailure({kHeader, "x K N 32768 A 0 r"}));
  EXPECT_EQ("Overflow", LoadFailure({kHeader, "x K N 3 A -32769 r"}));
  // Both ends of the 16-bit range still fit.
  EXPECT_EQ("", LoadFailure({kHeader, "x K N -32768 A 32767 r"}));
}

TEST(LayerReferenceLine, MoreThan261LinesIsSubscriptOutOfRange) {
  // 261 lines fill entries 0 to 260 exactly.
  std::vector<std::string> lines(261, "x K N 1 A 0 r");
  EXPECT_EQ("", LoadFailure(lines));
  lines.push_back("x K N 1 A 0 r");
  EXPECT_EQ("Subscript out of range", LoadFailure(lines));
  // A 262nd line too short for its key fails as a short line.
  lines.back() = "x";
  // The key is cut before the table's end is checked, so the short line's error comes first.
  EXPECT_EQ("Illegal function call", LoadFailure(lines));
}

class Lookup : public ::testing::Test {
 protected:
  // 258 lines load entries 0 to 257, one past the last searched. Entries 2 and 3 share a key, and
  // 4 and 5 share a name but for case; the filler key and name match no probe.
  Lookup() {
    std::vector<std::string> lines(258, "x FILL FILLER 0 A 0 r");
    lines[0] = "0 HEAD HEADER 0 A 0 first line";
    lines[1] = "1 1 FIRST 1 A 0 r";
    lines[2] = "2 10 ROADS 3 B 0 r";
    lines[3] = "3 10 LATER 4 C 0 r";
    lines[4] = "4 20 Lot-Line 1 B 0 r";
    lines[5] = "5 21 LOT-LINE 2 C 0 r";
    lines[256] = "256 LAST LAST 5 D 0 r";
    lines[257] = "257 HIDDEN NEVER 6 E 0 r";
    layers_ = Load(lines);
  }
  // The look-up returns a reference into layers_, so subtracting the array's start gives the
  // entry's index.
  std::pair<std::string, int> Find(std::string_view key) {
    const LayerEntry& found = LookupLayer(layers_.entries, key);
    return {found.name, static_cast<int>(&found - layers_.entries.data())};
  }
  LayerReference layers_;
};

TEST_F(Lookup, FirstEqualKeyAmongEntriesOneTo256Wins) {
  using Found = std::pair<std::string, int>;
  // Entry 3 has the key 10 too, but the scan stops at entry 2.
  EXPECT_EQ(Found("ROADS", 2), Find("10"));
  EXPECT_EQ(Found("LAST", 256), Find("LAST"));
  EXPECT_EQ(Found("FIRST", 1), Find("HEAD"));    // the file's first line takes no part
  EXPECT_EQ(Found("FIRST", 1), Find("HIDDEN"));  // entries after 256 are never searched
  // Case and trailing blanks count in a key, so this probe and the next fall back to entry 1.
  EXPECT_EQ(Found("FIRST", 1), Find("roads"));
  EXPECT_EQ(Found("FIRST", 1), Find("10 "));
}

TEST(LookupLayer, AnEmptyKeyFindsTheFirstEntryNotLoaded) {
  const LayerReference layers = Load({kHeader, "1 K FIRST 1 A 0 r", "2 L SECOND 1 A 0 r"});
  // Entries 1 and 2 have keys; entry 3 is the first whose key is still empty, and that equals the
  // key asked for.
  const LayerEntry& found = LookupLayer(layers.entries, "");
  EXPECT_EQ(3, &found - layers.entries.data());
  EXPECT_EQ("", found.name);
  // An empty table sends every key to the empty entry 1.
  const LayerReference none;
  EXPECT_EQ(&none.entries[1], &LookupLayer(none.entries, "K"));
}

TEST_F(Lookup, ByLayerNameFirstSearchedEntryWithoutRegardToCase) {
  // Entry 5 matches as well once case is ignored; the lower index wins.
  EXPECT_EQ(4, FindLayerNamed(layers_, "LOT-LINE"));
  EXPECT_EQ(4, FindLayerNamed(layers_, "lot-line"));
  EXPECT_EQ(2, FindLayerNamed(layers_, "Roads"));
  EXPECT_EQ(256, FindLayerNamed(layers_, "last"));
  EXPECT_EQ(std::nullopt, FindLayerNamed(layers_, "HEADER"));  // entry 0
  EXPECT_EQ(std::nullopt, FindLayerNamed(layers_, "NEVER"));   // entry 257
  EXPECT_EQ(std::nullopt, FindLayerNamed(layers_, "LOT-LINE "));
}

TEST(FindLayerNamed, OnlyLoadedEntriesHaveNames) {
  const LayerReference layers = Load({kHeader, "1 K FIRST 1 A 0 r"});
  // With two lines loaded the search ends at entry 1, so the empty name of entry 2 is not reached,
  // unlike in the look-up by key.
  EXPECT_EQ(std::nullopt, FindLayerNamed(layers, ""));
  // With no lines the last index is -1 and the loop never runs.
  EXPECT_EQ(std::nullopt, FindLayerNamed(LayerReference(), ""));
  EXPECT_EQ(1, FindLayerNamed(layers, "first"));
}

}  // namespace
}  // namespace formats
