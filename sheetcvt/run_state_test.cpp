#include "sheetcvt/run_state.h"

#include <gtest/gtest.h>

#include <string>

#include "sheetcvt/converter_harness.h"

namespace sheetcvt {
namespace {

// Row 13 shows each counter in the last five characters of five blanks and its number text:
// the sign's blank goes from five digits on, and a five-digit negative count loses its minus.
TEST(ShowCounter, CountersStandRightAlignedInFiveColumnsOfRow13) {
  const struct {
    std::int16_t value;
    const char* field;
  } cases[] = {
      {0, "    0"},  {7, "    7"},     {1234, " 1234"},   {12345, "12345"},  {32767, "32767"},
      {-1, "   -1"}, {-1234, "-1234"}, {-12345, "12345"}, {-32768, "32768"},
  };
  for (const auto& c : cases) {
    testing::ConverterHarness harness;
    RunState& state = harness.state();
    state.counters[static_cast<int>(Kind::kArc)] = c.value;
    ShowCounter(state, Kind::kArc);
    const int column = kCounterColumns[static_cast<int>(Kind::kArc)];
    EXPECT_EQ(std::string(static_cast<std::size_t>(column - 1), ' ') + c.field,
              state.console.Screen().Row(kCounterRow).substr(0, column + 4))
        << c.value;
  }
}

}  // namespace
}  // namespace sheetcvt
