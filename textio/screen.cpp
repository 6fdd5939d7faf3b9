// The screen model and the log that shows a redirected run's screen, row by row.
#include "textio/screen.h"

#include <algorithm>

#include "textio/error.h"

namespace textio {

// --- ScreenModel ----------------------------------------------------------------------------

ScreenModel::ScreenModel(ScreenSink* sink)
    : sink_(sink), rows_(kScreenRows, std::string(kScreenColumns, ' ')) {}

std::string ScreenModel::TrimmedRow(int row) const {
  const std::string& text = Row(row);
  auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

int ScreenModel::LastUsedRow() const {
  for (int row = kScreenRows; row >= 1; --row) {
    if (Row(row).find_first_not_of(' ') != std::string::npos) return row;
  }
  return 0;
}

// A character written at column 80 leaves the cursor waiting at column 81: the next character
// goes to the next row, and a line end there moves down just one row.
void ScreenModel::Put(std::string_view text, bool echoed) {
  while (!text.empty()) {
    if (cursorColumn_ > kScreenColumns) NewLine(echoed);
    const std::size_t room = static_cast<std::size_t>(kScreenColumns + 1 - cursorColumn_);
    const std::string_view chunk = text.substr(0, room);
    std::copy(chunk.begin(), chunk.end(), RowText(cursorRow_).begin() + (cursorColumn_ - 1));
    if (sink_) sink_->Text(chunk, echoed);
    cursorColumn_ += static_cast<int>(chunk.size());
    text.remove_prefix(chunk.size());
  }
}

// The rows that a program redraws for every record take this path, without Put's steps.
bool ScreenModel::TryPutLine(std::string_view text) {
  const int column = cursorColumn_;
  if (text.size() > static_cast<std::size_t>(kScreenColumns + 1 - column)) return false;
  std::copy(text.begin(), text.end(), RowText(cursorRow_).begin() + (column - 1));
  if (sink_ && !text.empty()) sink_->Text(text, false);
  cursorColumn_ += static_cast<int>(text.size());
  NewLine(false);
  return true;
}

void ScreenModel::NewLine(bool echoed) {
  if (sink_) sink_->NewLine(echoed);
  cursorColumn_ = 1;
  if (cursorRow_ < kTextRows) {
    ++cursorRow_;
    return;
  }
  // Rows 1-24 scroll up; row 25 stays outside.
  if (sink_) sink_->RowScrolledOff(*this);
  top_ = (top_ + 1) % kTextRows;
  RowText(kTextRows).assign(kScreenColumns, ' ');
  cursorRow_ = kTextRows;
}

void ScreenModel::MoveCursor(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    Fail(kIllegalFunctionCall);
  }
  cursorRow_ = row;
  cursorColumn_ = column;
  if (sink_) sink_->MovedCursor(row, column);
}

void ScreenModel::Clear() {
  if (sink_) sink_->Clearing(*this);
  for (std::string& row : rows_) row.assign(kScreenColumns, ' ');
  top_ = 0;
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

// --- The log --------------------------------------------------------------------------------

namespace {

// The rows that a redirected run prints, each as a text line, as they leave the screen.
// Buffered, the rows go out in large writes; they are flushed whenever the console waits for
// the keyboard, and at the end.
class LogSink : public ScreenSink {
 public:
  LogSink(std::function<void(std::string_view)> write, bool buffered)
      : write_(std::move(write)), buffered_(buffered) {}
  void Text(std::string_view, bool) override {}
  void NewLine(bool) override {}
  void RowScrolledOff(const ScreenModel& screen) override { WriteRow(screen, 1); }
  void MovedCursor(int, int) override {}
  void Clearing(const ScreenModel& screen) override { WriteRows(screen); }
  void Bell() override {}
  void Finish(const ScreenModel& screen) override { WriteRows(screen); }
  void Flush() override {
    if (pending_.empty()) return;
    write_(pending_);
    pending_.clear();
  }

 private:
  static constexpr std::size_t kFlushSize = 64 * 1024;

  void WriteRows(const ScreenModel& screen) {
    for (int row = 1, last = screen.LastUsedRow(); row <= last; ++row) WriteRow(screen, row);
  }
  void WriteRow(const ScreenModel& screen, int row) {
    const std::string& text = screen.Row(row);
    const auto end = text.find_last_not_of(' ');
    pending_.append(text, 0, end == std::string::npos ? 0 : end + 1);
    pending_.push_back('\n');
    if (!buffered_ || pending_.size() >= kFlushSize) Flush();
  }
  std::function<void(std::string_view)> write_;
  bool buffered_;
  std::string pending_;
};

}  // namespace

std::unique_ptr<ScreenSink> MakeLogSink(std::function<void(std::string_view)> write,
                                        bool buffered) {
  return std::make_unique<LogSink>(std::move(write), buffered);
}

}  // namespace textio
