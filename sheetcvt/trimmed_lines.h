// How sheetcvt reads its files (the source, tnacadla.ndx and entity.sub): a line at a time,
// trimmed of its blanks, payload lines cut after their colon.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textio/console.h"
#include "textio/text_operations.h"

namespace sheetcvt {

// The blanks (code 32 only) at both ends removed.
using textio::TrimBlanks;

// The part after the first colon, trimmed; a text without a colon only trimmed.
std::string_view AfterColon(std::string_view text);

// The lines of one open channel, each trimmed of its blanks at both ends. At the end of the
// file a read keeps the line before, so that a file cut short repeats its last line. A line is
// a view into the channel's storage and holds until the next read there.
class TrimmedLines {
 public:
  TrimmedLines(textio::Console& console, int channel) : console_(console), channel_(channel) {}

  // Inline, as the console's own fast paths are, since every line of the run passes here:
  // out of line, with a call each, the pair took 98M of a 20,000-record run's 631M instructions.
  bool AtEnd() { return console_.AtEnd(channel_); }
  // The next line; at the end of the file the line read before (empty before any).
  std::string_view ReadTrimmedLine() {
    console_.ReadLineViewUnlessAtEnd(channel_, line_);
    // Nearly every line has no blank at either end.
    if (!line_.empty() && (line_.front() == ' ' || line_.back() == ' ')) line_ = TrimBlanks(line_);
    return line_;
  }
  // The line the last read gave.
  std::string_view Line() const { return line_; }

  // Payload lines: the next line after its colon; numbers are its value by ParseNumber
  // ("Overflow" beyond the kind's range). ReadField's view holds until the next read.
  std::string_view ReadField() { return AfterColon(ReadTrimmedLine()); }
  std::string ReadTextField() { return std::string(ReadField()); }
  std::int16_t ReadInt16Field();  // nearest, halves to even
  float ReadSingleField();
  double ReadDoubleField();

 private:
  textio::Console& console_;
  int channel_;
  std::string_view line_;
};

}  // namespace sheetcvt
