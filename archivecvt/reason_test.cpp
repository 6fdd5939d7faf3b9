// The programs' failure reports as manifest reasons.
#include "archivecvt/reason.h"

#include <gtest/gtest.h>

#include <csignal>

namespace archivecvt {
namespace {

// Feeds FailureReason sample stderr texts and run results, and compares the one-line reason it
// returns. The name map stands for a working folder with two files, so the expected texts show
// which names are put back as archive paths. Exited covers runs that ended with status 1; the
// other ways to end are built directly in the second test.
const NameMap kNames = {{"POINTS.TXT", "jobs/falcon.txt"}, {"tnacadla.ndx", "jobs/tnacadla.ndx"}};

std::string Exited(std::string_view program, std::string_view errors) {
  return FailureReason(program, {ChildResult::End::kExited, 1, ""}, errors, 60, kNames);
}

TEST(FailureReason, ALineNamedBecomesPathColonLine) {
  // The first line is the message and the indented one the detail, so the path and line number
  // move to the front.
  EXPECT_EQ("jobs/falcon.txt:11: Illegal function call in markcvt: \"10,5116.803\"",
            Exited("markcvt",
                   "Illegal function call in markcvt\n  POINTS.TXT, line 11: "
                   "\"10,5116.803\"\n"));
  // A detail without ", line N" goes in parentheses after the message, with its file name still
  // replaced.
  EXPECT_EQ("File not found in sheetcvt (jobs/tnacadla.ndx: no such file in the current folder)",
            Exited("sheetcvt",
                   "File not found in sheetcvt\n  tnacadla.ndx: no such file in "
                   "the current folder\n"));
  // The search runs from the last line back and passes over warnings.
  EXPECT_EQ("jobs/falcon.txt:12: point 5 is repeated",
            Exited("pointexport",
                   "pointexport: warning: no CRS\npointexport: POINTS.TXT:12: "
                   "point 5 is repeated\n"));
  EXPECT_EQ("jobs/tnacadla.ndx:3: a line of fewer than five fields",
            Exited("dxfcomplete",
                   "dxfcomplete: tnacadla.ndx:3: a line of fewer than five "
                   "fields\n"));
  // Text without a mapped file name loses only the program's prefix.
  EXPECT_EQ("out of memory", Exited("dxfcomplete", "dxfcomplete: out of memory\n"));
  EXPECT_EQ("Overflow in markcvt", Exited("markcvt", "Overflow in markcvt\n"));
  EXPECT_EQ("markcvt failed with exit status 1", Exited("markcvt", ""));
}

TEST(FailureReason, RunsThatDidNotEndThemselves) {
  EXPECT_EQ("sheetcvt did not finish within 60 s and was stopped",
            FailureReason("sheetcvt", {ChildResult::End::kTimedOut, 0, ""}, "", 60, kNames));
  // The name in parentheses comes from strsignal.
  EXPECT_EQ("markcvt was ended by signal 11 (Segmentation fault)",
            FailureReason("markcvt", {ChildResult::End::kSignalled, SIGSEGV, ""}, "", 60, kNames));
  EXPECT_EQ(
      "cannot start markcvt: /x/markcvt: No such file or directory",
      FailureReason("markcvt",
                    {ChildResult::End::kNotStarted, 0, "/x/markcvt: No such file or directory"}, "",
                    60, kNames));
}

}  // namespace
}  // namespace archivecvt
