// The screen model on its own: its edits, and what a sink is shown of them, in order.
#include "textio/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textio {
namespace {

// Writes down every call as one line, with the row that is about to scroll off or be cleared.
class RecordingSink : public ScreenSink {
 public:
  std::vector<std::string> calls;
  void Text(std::string_view bytes, bool echoed) override {
    calls.push_back("text " + std::string(bytes) + (echoed ? " (echoed)" : ""));
  }
  void NewLine(bool) override { calls.push_back("newline"); }
  void RowScrolledOff(const ScreenModel& screen) override {
    calls.push_back("scroll " + screen.TrimmedRow(1));
  }
  void MovedCursor(int row, int column) override {
    calls.push_back("move " + std::to_string(row) + "," + std::to_string(column));
  }
  void Clearing(const ScreenModel& screen) override {
    calls.push_back("clear " + screen.TrimmedRow(1));
  }
  void Bell() override {}
  void Finish(const ScreenModel&) override {}
  void Flush() override {}
};

TEST(ScreenModel, TextWrapsAfterColumn80AndTheSinkSeesNoTextCrossARow) {
  RecordingSink sink;
  ScreenModel screen(&sink);
  screen.Put(std::string(78, 'a'), false);
  screen.Put("bcde", true);
  EXPECT_EQ(std::string(78, 'a') + "bc", screen.Row(1));
  EXPECT_EQ("de", screen.TrimmedRow(2));
  EXPECT_EQ(3, screen.CursorColumn());
  EXPECT_EQ((std::vector<std::string>{"text " + std::string(78, 'a'), "text bc (echoed)", "newline",
                                      "text de (echoed)"}),
            sink.calls);
  // A line that fills the row to column 80 leaves the cursor at 81; its end moves down one row.
  EXPECT_FALSE(screen.TryPutLine(std::string(79, 'x')));
  EXPECT_TRUE(screen.TryPutLine(std::string(78, 'f')));
  EXPECT_EQ(3, screen.CursorRow());
  EXPECT_EQ(1, screen.CursorColumn());
}

TEST(ScreenModel, RowsScrollBelowRow24AndRow25StaysOutside) {
  RecordingSink sink;
  ScreenModel screen(&sink);
  screen.MoveCursor(25, 1);
  screen.Put("status", false);
  screen.MoveCursor(1, 1);
  for (int row = 1; row <= 25; ++row) {
    screen.Put("row " + std::to_string(row), false);
    screen.NewLine(false);
  }
  EXPECT_EQ("row 3", screen.TrimmedRow(1));
  EXPECT_EQ("row 25", screen.TrimmedRow(23));
  EXPECT_EQ("", screen.TrimmedRow(24));
  EXPECT_EQ("status", screen.TrimmedRow(25));
  EXPECT_EQ(24, screen.CursorRow());
  // The sink sees each row as it leaves, before it is gone.
  std::vector<std::string> scrolled;
  for (const std::string& call : sink.calls) {
    if (call.starts_with("scroll ")) scrolled.push_back(call);
  }
  EXPECT_EQ((std::vector<std::string>{"scroll row 1", "scroll row 2"}), scrolled);
  screen.Clear();
  EXPECT_EQ("clear row 3", sink.calls.back());
  EXPECT_EQ(0, screen.LastUsedRow());
  EXPECT_EQ(1, screen.CursorRow());
}

}  // namespace
}  // namespace textio
