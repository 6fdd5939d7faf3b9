// Every program's usage, as a user asks for it at an 80-column terminal: both spellings of the
// request give the same text, and no line of it wraps.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace {

struct Program {
  const char* name;
  const char* binary;
};

class Help : public ::testing::TestWithParam<Program> {};

TEST_P(Help, ShortAndLongRequestGiveOneUsageThatFitsEightyColumns) {
  const Program program = GetParam();
  const auto help = tarnel_test::RunCommand(std::string("'") + program.binary + "' --help");
  const auto shortHelp = tarnel_test::RunCommand(std::string("'") + program.binary + "' -h");
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0, shortHelp.status);
  EXPECT_EQ(help.output, shortHelp.output);
  EXPECT_EQ(0u, help.output.find(std::string("Usage: ") + program.name + " "));
  const auto lines = tarnel_test::SplitAt(help.output, "\n");
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, Help,
                         ::testing::Values(Program{"sheetcvt", SHEETCVT_BINARY},
                                           Program{"markcvt", MARKCVT_BINARY},
                                           Program{"areacut", AREACUT_BINARY},
                                           Program{"dxfcomplete", DXFCOMPLETE_BINARY}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
