/*
 * Checks the layer table loader on real files in a temporary folder, and the linetype, colour and
 * lettering size routines against literal results. The loading tests write tnacadla.ndx, read it
 * through a scripted console and compare table entries or the error text. The emitter tests give a
 * harness a layer, look it up by key and compare the lines written, a group being a code line
 * followed by its value line. The size tests call their function directly, without a fixture.
 */
#include "sheetcvt/tables.h"

#include <gtest/gtest.h>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/run_state.h"
#include "tests/test_support.h"
#include "textio/error.h"

namespace sheetcvt {
namespace {

using testing::FailureOf;

// A valid line whose seventh field holds a blank; it takes entry 0, so the line being tested lands
// in entry 1.
constexpr const char* kHeader = "0 KEY NAME 0 A 0 first line";

class LayerTableLoad : public ::testing::Test {
 protected:
  LayerTable Load(const std::vector<std::string>& lines) {
    tarnel_test::WriteDosLines("tnacadla.ndx", lines);
    return LoadLayerTable(*console_, kInputChannel);
  }
  std::string LoadFailure(const std::vector<std::string>& lines) {
    const std::string failure = FailureOf([&] { Load(lines); });
    // A failed load leaves its channel open; closing it here lets the same test load again on that
    // channel.
    console_->CloseAll();
    return failure;
  }
  // Declared before the console, so it is destroyed after it and the folder outlasts the channels.
  tarnel_test::TempDir dir_;
  tarnel_test::ScriptedConsole console_ = tarnel_test::MakeScriptedConsole("sheetcvt", {});
};

// The fields of a line are formats' to cut (formats/layer_reference_test.cpp); here the file is
// read line by line, trimmed, and a bad line stops the load.
TEST_F(LayerTableLoad, ReadsEveryLineOfTheFile) {
  // Runs of blanks between fields do not matter, but the double blank within the last field is
  // kept.
  const LayerTable table = Load({kHeader, "  7   10    ROADS  3 D   -2   Road  centre lines  "});
  EXPECT_EQ("KEY", table[0].key);
  EXPECT_EQ("ROADS", table[1].name);
  EXPECT_EQ("Road  centre lines", table[1].rest);
  // Six fields, one short of the seven a line needs.
  EXPECT_EQ("Illegal function call", LoadFailure({kHeader, "x K N 3 A 0"}));
  // Each line is valid by itself, so the failure comes from the count alone: 261 entries fit.
  std::vector<std::string> lines(262, "x K N 1 A 0 r");
  EXPECT_EQ("Subscript out of range", LoadFailure(lines));
}

// Entries 0 and 1 can be read even when no line was loaded; RunState's initial layer pointer
// relies on entry 1.
TEST_F(LayerTableLoad, EmptyFileLoadsNoEntry) {
  const LayerTable table = Load({});
  EXPECT_EQ("", table[0].key);
  EXPECT_EQ("", table[1].name);
}

TEST_F(LayerTableLoad, MissingFileIsFileNotFound) {
  EXPECT_EQ("File not found", FailureOf([&] { LoadLayerTable(*console_, kInputChannel); }));
}

// The layer the emitters weigh an entity's linetype and colour against; not the first entry, so
// a key the look-up missed (which gives the first) shows.
class Emitters : public ::testing::Test {
 protected:
  // Key "10" has colour 3 and linetype "B", the values from which the cases below depart.
  Emitters() { harness_.SetLayer(2, "10", "ROADS", 3, "B"); }
  testing::ConverterHarness harness_;
};

// Writes the groups of both emitters for an entity on the layer of the key.
std::vector<std::string> Emitted(testing::ConverterHarness& harness, std::string_view key,
                                 std::string_view letter, std::int16_t colour) {
  return harness.Run(
      [&](RunState& state, TrimmedLines&) {
        // Must come before the emitters, which compare against state.layer.
        state.layer = &LookupLayer(state.layers, key);
        EmitLinetype(state, letter);
        EmitColour(state, colour);
      },
      {});
}

TEST_F(Emitters, WriteOnlyWhatDiffersFromTheLayer) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(Lines(), Emitted(harness_, "10", "B", 3));
  EXPECT_EQ(Lines({"  6", "DASHED"}), Emitted(harness_, "10", "D", 3));
  EXPECT_EQ(Lines({" 62", " 2 "}), Emitted(harness_, "10", "B", 1));
  // Both differ, which also fixes the order: linetype group first, then colour.
  EXPECT_EQ(Lines({"  6", "CONTINUOUS", " 62", " 15 "}), Emitted(harness_, "10", "H", 8));
  EXPECT_EQ(Lines({"  6", "CONTINUOUS"}), Emitted(harness_, "10", "I", 3));
  EXPECT_EQ(Lines({"  6", "DOT"}), Emitted(harness_, "10", "BX", 3));  // two letters differ
  // A mapped value of 0 is still a group to write, not a missing one.
  EXPECT_EQ(Lines({" 62", " 0 "}), Emitted(harness_, "10", "B", 0));
  EXPECT_EQ(Lines({" 62", " 0 "}), Emitted(harness_, "10", "B", 15));
  EXPECT_EQ(Lines({" 62", " 13 "}), Emitted(harness_, "10", "B", 14));
}

TEST_F(Emitters, ValuesOutsideTheTablesFailOnlyWhenTheyDiffer) {
  // Colour 20 and letter "Z" lie outside both tables, yet equality is tested first and nothing is
  // looked up.
  harness_.SetLayer(4, "ODD", "ODD", 20, "Z");
  EXPECT_EQ(std::vector<std::string>(), Emitted(harness_, "ODD", "Z", 20));
  auto failure = [&](std::string_view letter, std::int16_t colour) {
    return FailureOf([&] { Emitted(harness_, "10", letter, colour); });
  };
  // The other argument equals the layer's in each case, so a single emitter can fail. 16 and -1
  // border the colours, "J" and "@" the letters; "h" shows that case counts, and "\xC8" is
  // negative where char is signed.
  EXPECT_EQ("Subscript out of range", failure("B", 16));
  EXPECT_EQ("Subscript out of range", failure("B", -1));
  EXPECT_EQ("Subscript out of range", failure("J", 3));
  EXPECT_EQ("Subscript out of range", failure("h", 3));
  EXPECT_EQ("Subscript out of range", failure("@", 3));
  EXPECT_EQ("Subscript out of range", failure("\xC8", 3));
  EXPECT_EQ("Illegal function call", failure("", 3));
}

TEST(SnapDownUnlessLeroySize, SizesOfTheTableStayOthersGoDown) {
  EXPECT_EQ("100", SnapDownUnlessLeroySize("100"));
  // 99.6 and 100.4 both round to 100, a table size, and keep their own text.
  EXPECT_EQ("99.6", SnapDownUnlessLeroySize("99.6"));
  EXPECT_EQ("100.4", SnapDownUnlessLeroySize("100.4"));
  EXPECT_EQ("175", SnapDownUnlessLeroySize("175"));
  EXPECT_EQ("80", SnapDownUnlessLeroySize("90"));
  EXPECT_EQ("40", SnapDownUnlessLeroySize("10"));
  // Below the smallest size the result is 40, and above the largest, as with 600, it is 500.
  EXPECT_EQ("40", SnapDownUnlessLeroySize("-5"));
  EXPECT_EQ("500", SnapDownUnlessLeroySize("600"));
  EXPECT_EQ("500", SnapDownUnlessLeroySize("625"));
  EXPECT_EQ("425", SnapDownUnlessLeroySize("499"));
  // Empty text reads as 0 and so ends at the smallest size.
  EXPECT_EQ("40", SnapDownUnlessLeroySize(""));
  EXPECT_EQ("Overflow", FailureOf([] { SnapDownUnlessLeroySize("40000"); }));
}

}  // namespace
}  // namespace sheetcvt
