// The layer reference table: lookups by layer name, sheetcvt's translations, faults on use.
#include "dxfcomplete/layer_file.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using dxfcomplete::LayerFile;

class LayerFileTest : public testing::Test {
 protected:
  void SetUp() override {
    tarnel_test::WriteDosLines(
        "t.ndx",
        {"00 KEY LAYER CLR LT PEN Description", "01 0    MISC       7 A 1 Notes",
         "02 LOT  LOT-LINE   1 B 3 Lot lines",
         "03 LOT2 LOT-LINE   2 C 3 Never reached: LOT-LINE is above",
         "04 H    FENCE      3 H 1 Drawn as dashes by sheetcvt",
         "05 X    BADCOLOUR 16 A 1 Out of the map", "06 Y    BADTYPE    1 J 1 No such letter",
         "07 Z    BLACK     15 A 1 Drawn black", "08 W    ESCAPE     1 \x1b[2J 1 A terminal code"});
  }
  tarnel_test::TempDir temp_;
};

TEST_F(LayerFileTest, FirstEntryOfTheNameWithSheetcvtsColoursAndLinetypes) {
  const LayerFile layers("t.ndx", "t.ndx");
  EXPECT_EQ(8, layers.Find("MISC")->colour);
  EXPECT_EQ(2, layers.Find("lot-line")->colour);
  EXPECT_EQ("DOT", layers.Find("LOT-LINE")->linetype);
  EXPECT_EQ("CONTINUOUS", layers.Find("FENCE")->linetype);
  EXPECT_EQ(7, layers.Find("BLACK")->colour);    // colour 0 is not a layer's: 7 draws black
  EXPECT_FALSE(layers.Find("KEY").has_value());  // the first line is entry 0
  EXPECT_FALSE(layers.Find("NONE").has_value());
}

TEST_F(LayerFileTest, FaultsOfALayerInUse) {
  const LayerFile layers("t.ndx", "t.ndx");
  EXPECT_EQ("t.ndx line 6: the colour 16 is not one of 0 to 15",
            tarnel_test::FailureOf([&] { layers.Find("BADCOLOUR"); }));
  EXPECT_EQ("t.ndx line 7: the linetype J is not one of A to I",
            tarnel_test::FailureOf([&] { layers.Find("BADTYPE"); }));
  EXPECT_EQ("t.ndx line 9: the linetype \\x1B[2J is not one of A to I",
            tarnel_test::FailureOf([&] { layers.Find("ESCAPE"); }));
}

// The table is read by sheetcvt's rule: every line, the first one included, needs all seven
// fields, and at most 261 lines are read; each refusal names its line.
TEST_F(LayerFileTest, RefusedLinesAreNamed) {
  const std::string header = "00 KEY LAYER CLR LT PEN Description";
  std::vector<std::string> full(262, "01 0 MISC 7 A 1 Notes");
  full[0] = header;
  const struct {
    std::vector<std::string> lines;
    std::string fault;
  } cases[] = {
      {{header, "01 0 MISC 7 A 1"},
       "line 2: a layer needs its number, key, name, colour, linetype, pen and description"},
      {{"00 KEY LAYER", "01 0 MISC 7 A 1 Notes"},
       "line 1: a layer needs its number, key, name, colour, linetype, pen and description"},
      {{header, "01 0 MISC 7 A 1 Notes", ""},
       "line 3: a layer needs its number, key, name, colour, linetype, pen and description"},
      {{header, "01 0 MISC 70000 A 1 Notes"}, "line 2: Overflow"},
      {full, "line 262: the table holds at most 261 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    tarnel_test::WriteDosLines("bad.ndx", c.lines);
    EXPECT_EQ("bad.ndx " + c.fault,
              tarnel_test::FailureOf([] { LayerFile("bad.ndx", "bad.ndx"); }));
  }
  full.pop_back();
  tarnel_test::WriteDosLines("full.ndx", full);
  EXPECT_EQ(8, LayerFile("full.ndx", "full.ndx").Find("misc")->colour);
}

TEST_F(LayerFileTest, ColoursRoundAsSheetcvtReadsThem) {
  tarnel_test::WriteDosLines(
      "round.ndx", {"00 KEY LAYER CLR LT PEN Description", "01 A HALF 2.5 A 1 Half to even",
                    "02 B LOW -0.5 A 1 Half to even, 0"});
  const LayerFile layers("round.ndx", "round.ndx");
  EXPECT_EQ(6, layers.Find("HALF")->colour);  // Tarnel colour 2
  EXPECT_EQ(7, layers.Find("LOW")->colour);   // Tarnel colour 0, drawn black
}

// The table is read by sheetcvt's line rules: whatever its line ends, and with a Ctrl+Z after
// its last line, it gives the entries it gives with CR LF.
TEST_F(LayerFileTest, LineEndsAndEndOfFileMarkReadAsCrLf) {
  const std::string lines[] = {"00 KEY LAYER CLR LT PEN Description", "01 0 MISC 7 A 1 Notes",
                               "02 LOT LOT-LINE 1 B 3 Lot lines"};
  auto joined = [&](std::string_view end) {
    std::string bytes;
    for (const std::string& line : lines) bytes.append(line).append(end);
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"CR LF", joined("\r\n")},
               {"CR only", joined("\r")},
               {"LF only", joined("\n")},
               {"CR LF and Ctrl+Z", joined("\r\n") + "\x1a"},
               {"CR only and Ctrl+Z", joined("\r") + "\x1a"},
               {"no end on the last line", joined("\r\n").substr(0, joined("\r\n").size() - 2)}};
  for (const auto& table : cases) {
    SCOPED_TRACE(table.name);
    tarnel_test::WriteFileBytes("ends.ndx", table.bytes);
    const LayerFile layers("ends.ndx", "ends.ndx");
    ASSERT_TRUE(layers.Find("LOT-LINE").has_value());
    EXPECT_EQ(2, layers.Find("LOT-LINE")->colour);
    EXPECT_EQ("DOT", layers.Find("LOT-LINE")->linetype);
    EXPECT_EQ(8, layers.Find("MISC")->colour);
    EXPECT_FALSE(layers.Find("LAYER").has_value());
  }
}

// A fault of the channels names the file and the line it met.
TEST_F(LayerFileTest, ReadFaultNamesFileAndLine) {
  tarnel_test::WriteFileBytes("long.ndx", "00 KEY LAYER CLR LT PEN Description\r\n01 0 " +
                                              std::string(40000, 'M') + " 7 A 1 Notes\r\n");
  const std::string fault = tarnel_test::FailureOf([] { LayerFile("long.ndx", "long.ndx"); });
  EXPECT_TRUE(fault.starts_with("long.ndx line 2: ")) << fault;
}

}  // namespace
