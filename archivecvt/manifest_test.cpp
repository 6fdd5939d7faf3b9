// Path escaping and the manifest's CSV, written and read back.
#include "archivecvt/manifest.h"

#include <gtest/gtest.h>

namespace archivecvt {
namespace {

// Checks the text form of paths and the CSV form of rows. The path cases pair text that must stay
// with bytes that must be escaped, one for each way UTF-8 can be broken. The row cases send rows
// through FormatManifest or FormatRow and ParseRows, then damage the text to see which rows
// survive.
TEST(EscapePath, TextStaysAndEveryOtherByteIsNamed) {
  EXPECT_EQ("job 1/falcon.txt", EscapePath("job 1/falcon.txt"));
  EXPECT_EQ("caf\xC3\xA9.txt", EscapePath("caf\xC3\xA9.txt"));
  EXPECT_EQ("caf\\xE9.txt", EscapePath("caf\xE9.txt"));  // Latin-1, not UTF-8
  EXPECT_EQ("a\\x5Cb", EscapePath("a\\b"));              // one form per name
  EXPECT_EQ("a\\x0Ab", EscapePath("a\nb"));
  EXPECT_EQ("\\xC0\\xAF", EscapePath("\xC0\xAF"));           // overlong '/'
  EXPECT_EQ("\\xED\\xA0\\x80", EscapePath("\xED\xA0\x80"));  // a surrogate
  EXPECT_EQ("\\xF0\\x9F\\x98", EscapePath("\xF0\x9F\x98"));  // cut short
  EXPECT_EQ("\xF0\x9F\x98\x80", EscapePath("\xF0\x9F\x98\x80"));
}

TEST(Manifest, RowsReadBackAsWritten) {
  // The path, outputs and reason hold commas and quotes, so each of them has to be quoted and read
  // back.
  Row row{"odd/a, \"b\".txt",
          12,
          std::string(64, 'a'),
          "points",
          {"odd/a, \"b\".txt.dxf", "odd/a, \"b\".txt.prn"},
          "failed",
          54,
          0.25,
          "odd/a.txt:11: Illegal function call in markcvt: \"10,5\""};
  // The opposite case: no outputs, no count and no reason, all written as empty fields.
  Row skipped{"b.doc", 0, std::string(64, 'b'), "other", {}, "skipped", std::nullopt, 0, ""};
  std::map<std::string, Row> rows;
  ParseRows(FormatManifest({{row.path, row}, {skipped.path, skipped}}), rows);
  ASSERT_EQ(2u, rows.size());
  // Rows are compared as their CSV lines, which covers all nine fields at once.
  EXPECT_EQ(FormatRow(row), FormatRow(rows[row.path]));
  EXPECT_EQ(FormatRow(skipped), FormatRow(rows[skipped.path]));
  EXPECT_EQ("b.doc", rows.begin()->first);  // sorted by path
}

TEST(Manifest, ACutOffJournalKeepsItsWholeRowsAndALaterRowWins) {
  Row first{"a.txt", 1, "x", "points", {}, "failed", std::nullopt, 1, "old"};
  Row second = first;
  second.status = "converted";
  second.reason.clear();
  const std::string whole = FormatRow(first) + FormatRow(second);
  std::map<std::string, Row> rows;
  // The first 10 characters are "a.txt,1,x,", a record without a line end.
  ParseRows(whole + FormatRow(first).substr(0, 10), rows);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("converted", rows["a.txt"].status);
  rows.clear();
  // "zz" is no size, so that row is refused. Dropping the last character takes the line end from
  // the converted row, which leaves the failed one standing.
  ParseRows("a.txt,zz,x,points,,failed,,1,\n" + whole.substr(0, whole.size() - 1), rows);
  EXPECT_EQ("failed", rows["a.txt"].status);  // the bad row left out, the cut one too
}

}  // namespace
}  // namespace archivecvt
