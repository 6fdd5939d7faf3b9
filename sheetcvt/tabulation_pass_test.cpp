#include "sheetcvt/tabulation_pass.h"

#include <gtest/gtest.h>

#include "sheetcvt/converter_harness.h"
#include "sheetcvt/run_state.h"
#include "sheetcvt/trimmed_lines.h"
#include "tests/test_support.h"
#include "textio/error.h"

namespace sheetcvt {
namespace {

using Lines = std::vector<std::string>;

// The tabulation pass on a source given after its two header lines.
class Tabulation : public ::testing::Test {
 protected:
  // A test may call this twice, since a pass that ends normally closes every channel and each pass
  // zeroes the counters first.
  Lines Tabulate(const Lines& records) {
    Lines source = {"SCALE: 50", "UNITS: 1"};
    source.insert(source.end(), records.begin(), records.end());
    tarnel_test::WriteDosLines("source.txf", source);
    console_->OpenChannel("source.txf", textio::FileMode::kInput, kInputChannel);
    // The read position belongs to the console's channel, not to this reader, so the pass's own
    // reader goes on at the third line.
    TrimmedLines header(*console_, kInputChannel);
    header.ReadTrimmedLine();
    header.ReadTrimmedLine();
    TabulationPass(state_);
    return tarnel_test::ReadDosLines(dir_.path() / "entity.sub");
  }
  // The blanks in front stay in the expected texts: the first field is five blanks and five digits
  // wide, so a 0 stands after nine blanks.
  std::string Row13() { return console_->Screen().TrimmedRow(13); }

  tarnel_test::TempDir dir_;
  tarnel_test::ScriptedConsole console_ = tarnel_test::MakeScriptedConsole("sheetcvt", {});
  // Holds on to the console, so it must be declared after it.
  RunState state_{*console_};
};

// The payload count leaves out the "EOR", so it is one less than the pass copies after the marker:
// 10 for a line, whose 11 lines end with "EOR".
Lines Record(std::string marker, int payload) {
  Lines lines = {"ET:", marker};
  for (int i = 1; i <= payload; ++i)
    lines.push_back("F" + std::to_string(i) + ": " + std::to_string(i));
  lines.push_back("EOR");
  return lines;
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Drops every "ET:", so it suits only records that the pass reads one by one, not those swallowed
// by a fit curve.
Lines WithoutEt(Lines lines) {
  std::erase(lines, "ET:");
  return lines;
}

TEST_F(Tabulation, HeaderOnlyGivesEofAndZeroCounters) {
  EXPECT_EQ(Lines({"EOF"}), Tabulate({}));
  EXPECT_EQ("         0            0           0            0             0             0",
            Row13());
}

TEST_F(Tabulation, EveryKindIsCopiedAndCounted) {
  const Lines fitCurve = {"ET:", "CV:", "a: 1",  "b",     "c",     "d",     "e",  "f",
                          "g",   "h",   "N: 10", "E: 20", "N: 30", "E: 40", "EOR"};
  const Lines records = Join({Record("SY:", 6), Record("LN:", 10), Record("LN:", 10),
                              Record("AR:", 11), Record("TX:", 9), Record("TA:", 11), fitCurve});
  Lines expected = WithoutEt(records);
  // The fit curve's own "EOR" is copied with its points and the pass adds a second. Appending it
  // here works only while the fit curve is the last record.
  expected.push_back("EOR");
  expected.push_back("EOF");
  EXPECT_EQ("", tarnel_test::LineDiff(expected, Tabulate(records)));
  EXPECT_EQ("         1            2           1            1             1             1",
            Row13());
  EXPECT_EQ(2, state_.counters[static_cast<int>(Kind::kLine)]);
  EXPECT_EQ(Lines{}, console_.ErrorLines());  // the last record ends with the source: whole
}

// Records of other kinds go line by line; blanks around a marker do not matter, small letters do.
TEST_F(Tabulation, UnknownKindsAndSmallLettersCountNothing) {
  const Lines records = Join(
      {{"ET:", "ET:"}, Record("PT:", 4), {"sy:", "ln:", "", "EOR", "junk"}, Record("  AR:  ", 11)});
  const Lines expected = Join({WithoutEt(Record("AR:", 11)), {"EOF"}});
  EXPECT_EQ("", tarnel_test::LineDiff(expected, Tabulate(records)));
  EXPECT_EQ("         0            0           1            0             0             0",
            Row13());
}

TEST_F(Tabulation, SymbolCopiesSevenLinesWhateverTheSeventhIs) {
  // The seventh line is taken unread as the symbol's last, so "LN:" starts no record, and "rest"
  // is then skipped as an unknown marker.
  const Lines records = {"SY:", "1", "2", "3", "4", "5", "6", "LN:", "rest"};
  EXPECT_EQ("", tarnel_test::LineDiff({"SY:", "1", "2", "3", "4", "5", "6", "LN:", "EOF"},
                                      Tabulate(records)));
  EXPECT_EQ(1, state_.counters[static_cast<int>(Kind::kSymbol)]);
  EXPECT_EQ(0, state_.counters[static_cast<int>(Kind::kLine)]);
}

TEST_F(Tabulation, FitCurveWithoutPointsGetsTwoEor) {
  const Lines records = {"CV:", "1", "2", "3", "4", "5", "6", "7", "8", "EOR"};
  EXPECT_EQ("", tarnel_test::LineDiff(
                    {"CV:", "1", "2", "3", "4", "5", "6", "7", "8", "EOR", "EOR", "EOF"},
                    Tabulate(records)));
}

TEST_F(Tabulation, FitCurveWithoutEorTakesTheNextRecordsUpToAnEor) {
  const Lines records = Join({{"CV:", "1", "2", "3", "4", "5", "6", "7", "8", "N: 1", "E: 2"},
                              Record("LN:", 10),
                              Record("SY:", 6)});
  // The points run on to the line record's "EOR", so its "ET:" and marker are copied as if they
  // were points and it is not counted. The added "EOR" follows, and the symbol is read normally.
  const Lines expected = Join({{"CV:", "1", "2", "3", "4", "5", "6", "7", "8", "N: 1", "E: 2"},
                               Record("LN:", 10),
                               {"EOR"},
                               WithoutEt(Record("SY:", 6)),
                               {"EOF"}});
  EXPECT_EQ("", tarnel_test::LineDiff(expected, Tabulate(records)));
  EXPECT_EQ(0, state_.counters[static_cast<int>(Kind::kLine)]);
  EXPECT_EQ(1, state_.counters[static_cast<int>(Kind::kFitCurve)]);
}

// A record cut off by the end of the source is copied as the rule has it, and a warning names
// its marker's line (the source's third, after the two header lines).
constexpr std::string_view kCutOff = "sheetcvt: source.txf:3: warning: the ";

TEST_F(Tabulation, SourceEndingInsideARecordRepeatsItsLastLine) {
  EXPECT_EQ("", tarnel_test::LineDiff(
                    {"AR:", "a", "b", "b", "b", "b", "b", "b", "b", "b", "b", "b", "b", "EOF"},
                    Tabulate({"AR:", "a", "b"})));
  EXPECT_EQ(Lines{std::string(kCutOff) +
                  "arc record (AR:) here is cut off by the end of the source: its last 10 lines "
                  "repeat line 5"},
            console_.ErrorLines());
}

// The two open-ended loops stop at the end of the source; a cut-off fit curve is still closed.
TEST_F(Tabulation, SourceEndingInsideTheOpenLoopsEndsNormally) {
  EXPECT_EQ(Lines({"EOF"}), Tabulate({"ET:", "ET:"}));
  EXPECT_EQ(Lines{}, console_.ErrorLines());  // no record begun: nothing made up
  EXPECT_EQ(
      "", tarnel_test::LineDiff(
              {"CV:", "1", "2", "3", "4", "5", "6", "7", "8", "N: 5", "E: 6", "EOR", "EOR", "EOF"},
              Tabulate({"CV:", "1", "2", "3", "4", "5", "6", "7", "8", "N: 5", "E: 6"})));
  // All 10 lines copied after the marker are real (13 - 3), so nothing repeats; only the missing
  // "EOR" brings the warning.
  EXPECT_EQ(Lines{std::string(kCutOff) +
                  "fit curve record (CV:) here is cut off by the end of the source: it is closed "
                  "after line 13 without its EOR"},
            console_.ErrorLines());
}

TEST_F(Tabulation, CutOffFitCurveInsideItsFixedLinesIsClosedToo) {
  EXPECT_EQ("", tarnel_test::LineDiff(
                    {"CV:", "1", "2", "2", "2", "2", "2", "2", "2", "EOR", "EOR", "EOF"},
                    Tabulate({"CV:", "1", "2"})));
  EXPECT_EQ(Lines{std::string(kCutOff) +
                  "fit curve record (CV:) here is cut off by the end of the source: its last 6 "
                  "lines repeat line 5"},
            console_.ErrorLines());
}

// One line short, the record's "EOR" is what the source lacks: one line repeated.
TEST_F(Tabulation, RecordLackingOnlyItsEorIsCutOffByOneLine) {
  Lines record = WithoutEt(Record("SY:", 6));
  record.pop_back();
  Tabulate(record);
  EXPECT_EQ(Lines{std::string(kCutOff) +
                  "symbol record (SY:) here is cut off by the end of the source: its last line "
                  "repeats line 9"},
            console_.ErrorLines());
}

TEST_F(Tabulation, MoreThan32767RecordsOfAKindIsOverflow) {
  Lines records;
  for (int i = 0; i < 32768; ++i) {
    records.insert(records.end(), {"SY:", "1", "2", "3", "4", "5", "6", "EOR"});
  }
  EXPECT_EQ("Overflow", testing::FailureOf([&] { Tabulate(records); }));
  // The record that fails must leave the counter at its last good value.
  EXPECT_EQ(32767, state_.counters[static_cast<int>(Kind::kSymbol)]);
}

}  // namespace
}  // namespace sheetcvt
