// Point lines: the one cut, read by markcvt's rule and by areacut's, each failing in its order.
#include "formats/point_line.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"
#include "textio/error.h"
#include "textio/parse_number.h"

namespace formats {
namespace {

using tarnel_test::FailureOf;

struct PointCase {
  std::string line;
  std::int16_t number;
  double y, x, elevation;
  std::string description, key;
};

TEST(ParsePointLine, CutsTheFourFieldsAndDerivesTheKey) {
  const std::string longText(31, 'A');  // a "+" right after it is no longer a station mark
  const PointCase cases[] = {
      {"12,512.25,208.5,101.37,edge of pavement", 12, 512.25, 208.5, 101.37, "edge of pavement",
       "EDGE OF PAVEMENT"},
      {"13,511,201,100,IP 10+50 FOUND", 13, 511, 201, 100, "IP 10+50 FOUND", "STATION"},
      {"14,511,201,100,", 14, 511, 201, 100, "", "NODEF"},
      {"14,511,201,100,    ", 14, 511, 201, 100, "", "NODEF"},
      {"15,513,203,100,EP,NEW", 15, 513, 203, 100, "EP,NEW", "EP,NEW"},
      {"16,1,2,3," + longText + "+1", 16, 1, 2, 3, longText + "+1", longText + "+1"},
      {"16,1,2,3," + longText.substr(1) + "+1", 16, 1, 2, 3, longText.substr(1) + "+1", "STATION"},
      {"   17 , 0 , 5.5 , -2 ,  Tree   oak  ", 17, 0, 5.5, -2, "Tree   oak", "TREE   OAK"},
      {"18,7,0,0,x", 18, 7, 0, 0, "x", "X"},
      {"12.5,1,1,1,A", 12, 1, 1, 1, "A", "A"},
      {"13.5,1,1,1,A", 14, 1, 1, 1, "A", "A"},
      {"-32768,1,1,1,A", -32768, 1, 1, 1, "A", "A"},
      {"32767.4,1,1,1,A", 32767, 1, 1, 1, "A", "A"},
      {"1,1.5D3,-2E-1,x,\tA", 1, 1500, -0.2, 0, "\tA", "\tA"},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<PointRecord> record = ParsePointLine(c.line);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(c.number, record->number);
    EXPECT_EQ(c.y, record->y);
    EXPECT_EQ(c.x, record->x);
    EXPECT_EQ(c.elevation, record->elevation);
    EXPECT_EQ(c.description, record->description);
    EXPECT_EQ(c.key, record->key);
  }
}

TEST(ParsePointLine, SkipsBlankLinesAndPointsAtZeroZero) {
  for (const char* line :
       {"", "     ", "5,0,0,100,EP", "PNT,NORTH,EAST,ELEV,DESC", "5,-0,0,1,EP"}) {
    EXPECT_FALSE(ParsePointLine(line).has_value()) << line;
  }
}

TEST(ParsePointLine, RefusesLinesItCannotCut) {
  // The commas are counted before any field is read: an overflowing number does not win.
  for (const char* line : {"12", "12,512.25,208.5,101.37", "a,b,c", "\t", "99999,1,2"}) {
    EXPECT_EQ(textio::kIllegalFunctionCall, FailureOf([&] { ParsePointLine(line); })) << line;
  }
}

TEST(ParsePointLine, PointNumberBeyondSixteenBitsIsOverflow) {
  for (const char* line : {"32768,1,1,1,A", "-32769,1,1,1,A", "32767.5,1,1,1,A", "1E9,0,0,0,A"}) {
    EXPECT_EQ(textio::kOverflow, FailureOf([&] { ParsePointLine(line); })) << line;
  }
}

// Point lines read by areacut's rule: every line a record, its texts views into the line.
struct Cut {
  std::string raw;
  std::string line;
  int number;
  double north;
  double east;
  double elevation;
};

TEST(CutPointRecord, ReadsTheFourFieldsBeforeTheFourthComma) {
  const Cut cases[] = {
      {"1024,500.25,200.5,12.75,TOPO", "1024,500.25,200.5,12.75,TOPO", 1024, 500.25, 200.5, 12.75},
      // Blanks at both ends go, blanks inside a number are ignored, tabs stay in the line.
      {"   7, 1 2.5 ,3,4,X   ", "7, 1 2.5 ,3,4,X", 7, 12.5, 3, 4},
      {"\t7,1,2,3,\t", "\t7,1,2,3,\t", 7, 1, 2, 3},
      // Further commas belong to the description, which is not read.
      {"5,1,2,3,A,B,,C", "5,1,2,3,A,B,,C", 5, 1, 2, 3},
      {"5,1,2,3,", "5,1,2,3,", 5, 1, 2, 3},
      // Empty or wordy fields read as 0; the rest of a field after its number is ignored.
      {",,,,", ",,,,", 0, 0, 0, 0},
      {"PT,N12,-33/X,1.5D2,", "PT,N12,-33/X,1.5D2,", 0, 0, -33, 150},
      // The point number is the nearest 16-bit integer, halves to the even one.
      {"2.5,0,0,0,", "2.5,0,0,0,", 2, 0, 0, 0},
      {"3.5,0,0,0,", "3.5,0,0,0,", 4, 0, 0, 0},
      {"-32768.5,0,0,0,", "-32768.5,0,0,0,", -32768, 0, 0, 0},
      {"32767.49,0,0,0,", "32767.49,0,0,0,", 32767, 0, 0, 0},
      {"&HFFFF,0,0,0,", "&HFFFF,0,0,0,", -1, 0, 0, 0},
      // Commas on either side of every eight-byte step, several in one step, and bytes that
      // differ from a comma in one bit only.
      {"0001234,8,9,1,", "0001234,8,9,1,", 1234, 8, 9, 1},
      {"00012345,8,9,1,", "00012345,8,9,1,", 12345, 8, 9, 1},
      {"1,3456789,123456,1,", "1,3456789,123456,1,", 1, 3456789, 123456, 1},
      {"12345,12345678.5,-2,3,", "12345,12345678.5,-2,3,", 12345, 12345678.5, -2, 3},
      {"1,2,3,4,5,6,7,8,9,10,11", "1,2,3,4,5,6,7,8,9,10,11", 1, 2, 3, 4},
      {"-1,-2\xac,-3\x0c,-4-,", "-1,-2\xac,-3\x0c,-4-,", -1, -2, -3, -4},
      {"9,1.25,2.5,123456789012345678.25,DESCRIPTION THAT RUNS ON",
       "9,1.25,2.5,123456789012345678.25,DESCRIPTION THAT RUNS ON", 9, 1.25, 2.5,
       123456789012345678.25},
  };
  for (const Cut& c : cases) {
    SCOPED_TRACE(c.raw);
    const PointView record = CutPointRecord(c.raw);
    EXPECT_EQ(c.line, record.line);
    EXPECT_EQ(c.number, record.number);
    EXPECT_EQ(c.north, record.north);
    EXPECT_EQ(c.east, record.east);
    EXPECT_EQ(c.elevation, record.elevation);
    // The second pass reads the values from the texts later, and must get the same.
    const PointView texts = CutPointRecord(c.raw, Coordinates::kTextsOnly);
    EXPECT_EQ(c.line, texts.line);
    EXPECT_EQ(c.number, texts.number);
    EXPECT_EQ(c.north, textio::ParseNumber(texts.northText));
    EXPECT_EQ(c.east, textio::ParseNumber(texts.eastText));
    EXPECT_EQ(c.elevation, textio::ParseNumber(texts.elevationText));
  }
}

TEST(CutPointRecord, ShortOrOutOfRangeLinesAreRunTimeErrors) {
  const struct {
    std::string raw;
    std::string message;
  } cases[] = {
      {"", "Illegal function call"},
      {"     ", "Illegal function call"},
      {"1024", "Illegal function call"},
      {"1024,500,200", "Illegal function call"},
      {"1024,500,200,12", "Illegal function call"},
      {"1024;500;200;12;X", "Illegal function call"},
      {"32768,0,0,0,", "Overflow"},
      {"32767.5,0,0,0,", "Overflow"},
      {"-32769,0,0,0,", "Overflow"},
      {"1,1D999,0,0,", "Overflow"},
      // The point number is read first, so its overflow wins over a missing comma.
      {"99999,1,2", "Overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line \"" + c.raw + "\"");
    try {
      CutPointRecord(c.raw);
      ADD_FAILURE() << "no error";
    } catch (const textio::RuntimeError& error) {
      EXPECT_EQ(c.message, error.what());
    }
  }
}

std::string FailureOf(std::string_view raw, Coordinates coordinates) {
  return tarnel_test::FailureOf([&] { CutPointRecord(raw, coordinates); });
}

// A first pass that leaves the coordinates unread must still stop at every line that reading
// them would stop at, with the same message, and pass every other line with the same number.
TEST(CutPointRecord, CheckingFailsWhereReadingFails) {
  const std::string manyDigits(400, '9');
  const struct {
    std::string raw;
    std::string message;
  } cases[] = {
      {"1,500.5,-200.25,+12 .5,X", ""},
      {"1," + std::string(299, '9') + ",0,0,", ""},
      {"1," + manyDigits + ",0,0,", "Overflow"},
      {"1,0," + manyDigits + ".5,0,", "Overflow"},
      {"1,0,0,1" + manyDigits + ",", "Overflow"},
      {"1,1E999,0,0,", "Overflow"},
      {"1,0,1d999,0,", "Overflow"},
      {"1,0,0,1E999,", "Overflow"},
      {"1,0,0,1E-999,", ""},
      {"1,0,0,&H123456789,", "Overflow"},
      {"1,0,0,\t1E999,", "Overflow"},
      // Letters and the radix prefix wherever eight-byte steps put them, in texts shorter and
      // longer than a step; letters that start no exponent read as the rest of the field.
      {"1,1E999,,", "Overflow"},
      {"1,1e999,,X", "Overflow"},
      {"1,12345678,1D999,0,", "Overflow"},
      {"1,1234567,12345678,1d999,", "Overflow"},
      {"1,1234567,123456,&O7777777777777777777,", "Overflow"},
      {"1,0,0,&77777777777,", "Overflow"},
      {"1,N12,W3,Z,", ""},
      {"1,1F999,1X999,1\x06"
       "999,",
       ""},
      {"1,1234567,1234567,1234567,EXPONENT E999", ""},
      {"1,0,0,1E999", "Illegal function call"},
      // The fields before the missing comma are read first, and their overflow wins.
      {"1,1E999,0", "Overflow"},
      {"1,0,1E999", "Illegal function call"},
      {"99999,1,2", "Overflow"},
      {"1,2", "Illegal function call"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line \"" + c.raw.substr(0, 40) + "\"");
    EXPECT_EQ(c.message, FailureOf(c.raw, Coordinates::kRead));
    EXPECT_EQ(c.message, FailureOf(c.raw, Coordinates::kCheckOnly));
    if (c.message.empty()) {
      EXPECT_EQ(CutPointRecord(c.raw).number,
                CutPointRecord(c.raw, Coordinates::kCheckOnly).number);
    }
  }
}

// The second pass cuts lines the first pass has checked: it fails only where the cut itself
// fails, and the values in its texts are left for later.
TEST(CutPointRecord, TextsOnlyFailsWhereTheCutFails) {
  const struct {
    std::string raw;
    std::string message;
  } cases[] = {
      {"1,1E999,1D999,&H123456789,", ""}, {"1,0,0", "Illegal function call"},
      {"1,1E999,0", "Overflow"},          {"99999,1,2,3,", "Overflow"},
      {"", "Illegal function call"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line \"" + c.raw + "\"");
    EXPECT_EQ(c.message, FailureOf(c.raw, Coordinates::kTextsOnly));
  }
}

}  // namespace
}  // namespace formats
