// The record reader: where the commas cut the line, and how short or bad lines fail.
#include "areacut/point_record.h"

#include <gtest/gtest.h>

#include <string>

#include "textio/error.h"

namespace areacut {
namespace {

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
  };
  for (const Cut& c : cases) {
    SCOPED_TRACE(c.raw);
    const PointRecord record = CutPointRecord(c.raw);
    EXPECT_EQ(c.line, record.line);
    EXPECT_EQ(c.number, record.number);
    EXPECT_EQ(c.north, record.north);
    EXPECT_EQ(c.east, record.east);
    EXPECT_EQ(c.elevation, record.elevation);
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

}  // namespace
}  // namespace areacut
