#include "sheetcvt/run_state.h"

#include <gtest/gtest.h>

#include <string>

#include "textio/number_text.h"

namespace sheetcvt {
namespace {

// Row 13 shows the last five characters of five blanks and the number text; the field is made
// without the number text, so every 16-bit value is held against it.
TEST(CounterField, MatchesTheCutNumberTextForEverySixteenBitValue) {
  for (int value = INT16_MIN; value <= INT16_MAX; ++value) {
    const std::string text = "     " + textio::NumberText(static_cast<std::int16_t>(value));
    const std::array<char, 5> field = CounterField(static_cast<std::int16_t>(value));
    ASSERT_EQ(text.substr(text.size() - 5), std::string(field.data(), field.size()))
        << "value " << value;
  }
}

}  // namespace
}  // namespace sheetcvt
