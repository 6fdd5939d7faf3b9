// The command line: its words as the programs split them, the tail of a process, and the
// help and version requests.
#include "textio/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace textio {
namespace {

TEST(CommandLine, SplitsIntoCapitalisedWords) {
  EXPECT_EQ((std::vector<std::string>{"A.DAT", "B.DXF"}),
            SplitCommandLine("  a.dat\tb.dxf 50 x", 2));
  EXPECT_TRUE(SplitCommandLine("", 10).empty());
  EXPECT_TRUE(SplitCommandLine("   ", 10).empty());
  EXPECT_EQ((std::vector<std::string>{"\"MY", "FILE\"", "Ä"}),
            SplitCommandLine("\"my file\" Ä", 10));
  char program[] = "prog", a[] = "a b", b[] = "c";
  char* argv[] = {program, a, b};
  EXPECT_EQ("a b c", CommandTail(3, argv));
}

TEST(CommandLine, HelpAndVersionOnlyAsTheWholeCommandLine) {
  char program[] = "prog", help[] = "--help", version[] = "--version", other[] = "x.txf";
  char* helpOnly[] = {program, help};
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, AnswerInfoRequest(2, helpOnly, "prog", "Usage: prog\n"));
  EXPECT_EQ("Usage: prog\n", testing::internal::GetCapturedStdout());
  char* versionOnly[] = {program, version};
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, AnswerInfoRequest(2, versionOnly, "prog", "Usage: prog\n"));
  EXPECT_EQ(0u, testing::internal::GetCapturedStdout().find("prog (Tarnel export tools) "));
  // Anything more, or anything else, is the program's own command line, as it always was.
  char* helpAndMore[] = {program, help, other};
  char* plain[] = {program, other};
  char* capitals[] = {program, const_cast<char*>("--HELP")};
  EXPECT_EQ(std::nullopt, AnswerInfoRequest(3, helpAndMore, "prog", ""));
  EXPECT_EQ(std::nullopt, AnswerInfoRequest(2, plain, "prog", ""));
  EXPECT_EQ(std::nullopt, AnswerInfoRequest(2, capitals, "prog", ""));
  EXPECT_EQ(std::nullopt, AnswerInfoRequest(1, helpOnly, "prog", ""));
}

}  // namespace
}  // namespace textio
