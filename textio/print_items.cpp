// Written items on every output channel: print zones and the room check of the screen and the
// printer, the same rules for a file channel without its width.
#include "textio/console.h"
#include "textio/number_text.h"
#include "textio/printer.h"

namespace textio {

namespace {

constexpr int kLineWidth = 80;  // of the screen and the printer; a file line has no width
constexpr int kZoneWidth = 14;
constexpr int kLastScreenZone = 57;  // a zone starting further right ends the line instead
constexpr std::string_view kZoneBlanks = "              ";
static_assert(kZoneBlanks.size() == kZoneWidth, "the most blanks a zone separator writes");

// The first zone start to the right of the column (a zone start itself moves on).
int NextZone(int column) { return ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1; }

// The three kinds of output channel, each with its column (1 after a line end), its way of
// writing bytes (which moves the column on) and of ending a line, and whether it has a width.
struct ScreenOutput {
  static constexpr bool kHasWidth = true;
  ScreenModel& screen;
  int Column() const { return screen.CursorColumn(); }
  void Write(std::string_view bytes) { screen.Put(bytes, false); }
  void EndLine() { screen.NewLine(false); }
};

struct PrinterOutput {
  static constexpr bool kHasWidth = true;
  Printer& printer;
  int Column() const { return printer.Column(); }
  void Write(std::string_view bytes) { printer.Write(bytes); }
  void EndLine() { printer.EndLine(); }
};

struct FileOutput {
  static constexpr bool kHasWidth = false;
  FileChannels& files;
  int channel;
  int Column() const { return files.Column(channel); }
  void Write(std::string_view bytes) { files.Write(channel, bytes); }
  void EndLine() { files.EndLine(channel); }
};

// One item and its separator by the written-line rules, the same for every output: on an
// output with a width, an item that does not fit the rest of the line starts a new one, and a
// zone beyond the last that fits ends the line instead.
template <class Output>
void WriteItemText(Output output, std::string_view text, Separator separator) {
  if constexpr (Output::kHasWidth) {
    const int column = output.Column();
    if (column != 1 && static_cast<int>(text.size()) > kLineWidth + 1 - column) output.EndLine();
  }
  output.Write(text);
  if (separator == Separator::kZone) {
    const int column = output.Column();
    const int zone = NextZone(column);
    if (Output::kHasWidth && zone > kLastScreenZone) {
      output.EndLine();
    } else {
      output.Write(kZoneBlanks.substr(0, zone - column));
    }
  } else if (separator == Separator::kEnd) {
    output.EndLine();
  }
}

}  // namespace

// Hands the channel's output to write; a file channel's failure names its file.
template <class Write>
void Console::OnOutput(int channel, Write&& write) {
  CheckBreak();
  if (channel == kScreen) {
    write(ScreenOutput{screen_});
  } else if (channel == kPrinter) {
    write(PrinterOutput{*printer_});
  } else {
    WithDetail(
        [&] {
          write(FileOutput{files_, channel});
        },
        [&](const RuntimeError& error) { return WriteFailureDetail(error, channel); });
  }
}

void Console::WriteText(int channel, std::string_view text, Separator separator) {
  OnOutput(channel, [&](auto output) { WriteItemText(output, text, separator); });
}

void Console::WriteItem(int channel, std::string_view text, Separator separator) {
  if (separator == Separator::kEnd) {
    WriteLine(channel, text);
  } else {
    WriteText(channel, text, separator);
  }
}
void Console::WriteItem(int channel, std::int16_t value, Separator separator) {
  WriteText(channel, PrintedNumberText(value), separator);
}
void Console::WriteItem(int channel, std::int32_t value, Separator separator) {
  WriteText(channel, PrintedNumberText(value), separator);
}
void Console::WriteItem(int channel, float value, Separator separator) {
  WriteText(channel, PrintedNumberText(value), separator);
}
void Console::WriteItem(int channel, double value, Separator separator) {
  WriteText(channel, PrintedNumberText(value), separator);
}

void Console::EndLine(int channel) {
  OnOutput(channel, [](auto output) { output.EndLine(); });
}

void Console::WriteLineSlowly(int channel, std::string_view text) {
  WriteText(channel, text, Separator::kEnd);
  if (channel == kPrinter && text == "\f") printer_->EndPage();
}

}  // namespace textio
