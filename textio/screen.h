// The 25x80 screen of a Tarnel program: the model the console writes on, and the outputs that
// show it (a terminal, or a log of rows when stdout is redirected).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kTextRows = 24;  // rows 1-24 scroll; row 25 stays outside

class ScreenSink;

// The screen as the user sees it: 25 rows of 80 bytes and the cursor, rows and columns from 1.
// Each edit is shown on the sink (when there is one) as it is made.
class ScreenModel {
 public:
  explicit ScreenModel(ScreenSink* sink = nullptr);
  const std::string& Row(int row) const { return rows_[Slot(row)]; }  // always 80 bytes
  std::string TrimmedRow(int row) const;                              // without trailing blanks
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  int LastUsedRow() const;  // the lowest row holding anything but blanks, 0 when none

  // Bytes at the cursor, going on at column 1 of the next row after column 80. echoed: the
  // terminal has shown them already, as it does a typed answer.
  void Put(std::string_view text, bool echoed);
  // A text that fits what is left of the cursor's row, then the line end; false for any other,
  // with nothing written.
  bool TryPutLine(std::string_view text);
  // The cursor to column 1 of the next row; a row below row 24 scrolls rows 1-24 up by one.
  void NewLine(bool echoed);
  // The cursor to a place on the screen; outside it is "Illegal function call".
  void MoveCursor(int row, int column);
  void Clear();  // every row blank, the cursor at row 1, column 1

 private:
  // Rows 1-24 are a ring starting at top_, so a scroll moves no text; row 25 stays put.
  std::size_t Slot(int row) const {
    return row > kTextRows ? static_cast<std::size_t>(row - 1)
                           : (top_ + static_cast<std::size_t>(row - 1)) % kTextRows;
  }
  std::string& RowText(int row) { return rows_[Slot(row)]; }
  ScreenSink* sink_;
  std::vector<std::string> rows_;
  std::size_t top_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
};

// Where the screen is shown besides memory: a terminal, or a log of rows (redirected stdout).
// The model calls these as it changes; text never crosses the end of a row.
class ScreenSink {
 public:
  virtual ~ScreenSink() = default;
  virtual void Text(std::string_view bytes, bool echoed) = 0;  // echoed: the terminal showed it
  virtual void NewLine(bool echoed) = 0;                       // to column 1 of the next row
  virtual void RowScrolledOff(const ScreenModel& screen) = 0;  // row 1 is about to leave
  virtual void MovedCursor(int row, int column) = 0;
  virtual void Clearing(const ScreenModel& screen) = 0;  // before the screen is cleared
  virtual void Bell() = 0;
  virtual void Finish(const ScreenModel& screen) = 0;  // the program ends; show what is left
  virtual void Flush() = 0;
};

// The screen of a redirected run: each row, trimmed and LF-ended, as it leaves the screen;
// buffered, the rows are handed to write in large pieces, at each Flush and at the end.
std::unique_ptr<ScreenSink> MakeLogSink(std::function<void(std::string_view)> write,
                                        bool buffered = false);

}  // namespace textio
