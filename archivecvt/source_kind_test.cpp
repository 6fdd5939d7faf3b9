// Names to kinds, and the check of a file's first lines.
#include "archivecvt/source_kind.h"

#include <gtest/gtest.h>

namespace archivecvt {
namespace {

// Checks the kind given by a file's name and the verdict on its first lines. The first test mixes
// upper and lower case and near misses; the second passes short texts to CheckStart and expects an
// empty string or the exact reason. Sheet and point samples are shared by several cases.
TEST(KindOfName, ExtensionsAndTablesWhateverTheCase) {
  EXPECT_EQ(Kind::kSheet, KindOfName("falcon.txf"));
  EXPECT_EQ(Kind::kSheet, KindOfName("FALCON.TXF"));
  EXPECT_EQ(Kind::kPoints, KindOfName("falcon.txt"));
  EXPECT_EQ(Kind::kAsciiPoints, KindOfName("falcon.Asc"));
  EXPECT_EQ(Kind::kLayerTable, KindOfName("TNACADLA.NDX"));
  EXPECT_EQ(Kind::kDescriptionTable, KindOfName("dc_layer"));
  EXPECT_EQ(Kind::kSettings, KindOfName("archivecvt.ini"));
  // Nothing stands before the extension here, so it does not count as one.
  EXPECT_EQ(Kind::kOther, KindOfName(".txt"));
  EXPECT_EQ(Kind::kOther, KindOfName("falcon.txt.bak"));
}

TEST(CheckStart, TarnelFilesPassStrayFilesSayWhy) {
  const std::string sheet = "Drawing scale: 50\r\nUnits (1 = feet): 1\r\nET:\r\n";
  // The title has enough commas but starts with a letter, so the second line is the one that
  // passes.
  const std::string points =
      "FALCON COURT,JOB 2317,CREW 2,14-MAR-1991,TOPO\r\n1,5014.1,10181.4,100.31,CP\r\n";
  EXPECT_EQ("", CheckStart(Kind::kSheet, sheet));
  EXPECT_EQ("", CheckStart(Kind::kSheet, "Drawing scale: 50\nUnits: 0\n"));  // LF only
  EXPECT_EQ("", CheckStart(Kind::kPoints, points));
  EXPECT_EQ("", CheckStart(Kind::kAsciiPoints, "1,5014.1,10181.4,100.31,CP\n\x1A"));
  EXPECT_EQ("empty file", CheckStart(Kind::kPoints, ""));
  EXPECT_EQ("empty file", CheckStart(Kind::kSheet, "\x1A" + sheet));  // Ctrl+Z ends the text
  EXPECT_EQ("empty file", CheckStart(Kind::kPoints, " \r\n\r\n"));
  // The explicit length of 11 keeps the NUL in the string; built from the literal alone, it would
  // end before it.
  EXPECT_EQ("not a text file: it holds NUL bytes",
            CheckStart(Kind::kPoints, std::string("1,2,3,4,5\n\0", 11)));
  EXPECT_EQ("not a screen-entity file: line 1 holds no drawing scale",
            CheckStart(Kind::kSheet, "Call the county\r\n"));
  EXPECT_EQ("not a screen-entity file: line 2 holds no unit flag",
            CheckStart(Kind::kSheet, "Drawing scale: 50\r\n"));
  EXPECT_EQ("not a point file: no point line among its first lines",
            CheckStart(Kind::kPoints, "Call the county about lot 7.\r\n"));
  // Five lines without a point use up the search, so the valid sixth is not reached.
  EXPECT_EQ("not a point file: no point line among its first lines",
            CheckStart(Kind::kPoints, "a\nb\nc\nd\ne\n1,2,3,4,5\n"));
}

}  // namespace
}  // namespace archivecvt
