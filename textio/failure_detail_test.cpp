// The words of a failure's detail: bytes made safe for a terminal, the line shown, the file named.
#include "textio/failure_detail.h"

#include <gtest/gtest.h>

#include <string>

#include "textio/error.h"

namespace textio {
namespace {

TEST(FailureDetail, BytesAreShownWithoutReachingTheTerminal) {
  EXPECT_EQ("plain text ~", Printable("plain text ~"));
  EXPECT_EQ("\\x1B[2J\\x00\\x7F\\xFF", Printable(std::string("\x1b[2J\0\x7f\xff", 7)));
  EXPECT_EQ("\"\"", QuotedLineStart(""));
  EXPECT_EQ('"' + std::string(40, 'a') + '"', QuotedLineStart(std::string(40, 'a')));
  EXPECT_EQ('"' + std::string(40, 'a') + "\"...", QuotedLineStart(std::string(41, 'a')));
  EXPECT_EQ("SHEET.TXF, line 7: \"LN:\"", LineDetail("SHEET.TXF", 7, QuotedLineStart("LN:")));
}

TEST(FailureDetail, FilesAreNamedWithWhatWasWrong) {
  const struct {
    std::string_view message, name, detail;
  } cases[] = {
      {kFileNotFound, "A.TXF", "A.TXF: no such file in the current folder"},
      {kFileNotFound, "DATA\\A.TXF", "DATA\\A.TXF: no such file in that folder"},
      {kPathNotFound, "C:\\A.TXF", "C:\\A.TXF: drive letters are not used on this system"},
      {kPathNotFound, "NONE/A.TXF", "NONE/A.TXF: no such folder"},
      {kFileAlreadyOpen, "A.TXF", "A.TXF: already open, or read, in this run"},
      {"Disk full", "OUT.DXF", "OUT.DXF: no room left to write it"},
      {"Device fault", "OUT\x01.DXF", "OUT\\x01.DXF"},  // the message says it all
      {kFileNotFound, "", "no file name was given"},
      {kBreak, "A.TXF", ""},  // the user stopped the run: nothing was wrong with the file
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.detail, FileFailureDetail(c.message, c.name)) << c.message << " " << c.name;
  }
}

}  // namespace
}  // namespace textio
