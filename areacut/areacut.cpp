// The flow of areacut: its phases in the order they run (help text, eight questions, a pass
// that finds the window limits, a pass that copies the points inside the window), then the
// program made of them.
#include "areacut/areacut.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "areacut/window.h"
#include "formats/point_line.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace areacut {
namespace {

using textio::Console;
using textio::FileMode;
using textio::kScreen;

constexpr int kSourceChannel = 1;
constexpr int kListChannel = 2;
constexpr int kPointChannel = 3;
constexpr int kProgressRow = 23;

constexpr std::string_view kHelpText[] = {
    "  AREACUT is used for extracting \" windows\" of points from a Tarnel",
    "  ASCII text point file created using format #5 in the CONVERT FILES",
    "  subprogram.  When supplying file names give the complete path of the file",
    "  such as   A:TEMP  or C:\\ZQ\\DATA\\TEMP  but DO NOT give the extension.",
    "  A filename eatension of .ASC is assumed.",
    "",
    "  No error checks are made except an exit upon a non-existant input source",
    "  file. No check is made for valid range points.",
    "",
    "  The topographic routines can benefit by selecting not to include",
    "  points not having assigned elevations such as caluclated points",
    "",
};

struct RunParameters {
  bool includeZero = false;  // points of elevation below 1 are copied too
  std::string sourceFile;
  std::string pointFile;
  std::string listFile;
  double northPoint = 0;
  double southPoint = 0;
  double westPoint = 0;
  double eastPoint = 0;
};

// An output name left empty is "temp"; the extension is always lower case.
std::string OutputFile(const std::string& name, std::string_view extension) {
  return textio::JoinText(name.empty() ? "temp" : name, extension);
}

void ShowHelp(Console& console) {
  console.ClearScreen();
  for (std::string_view line : kHelpText) console.WriteLine(kScreen, line);
}

// Asks the eight questions; an empty source name ends the program here, silently.
RunParameters AskRunParameters(Console& console) {
  constexpr auto kPlain = textio::AskForm::kPlain;
  RunParameters run;
  const std::string includeZero =
      console.AskText("Do you wish to include points with ZERO elevations ? (Y/N) ", kPlain);
  run.includeZero = textio::UpperCase(includeZero) == "Y";
  console.EndLine(kScreen);
  const std::string source = console.AskText("Name of source .ASC file ? ", kPlain);
  if (source.empty()) console.EndProgram();
  run.sourceFile = textio::JoinText(source, ".asc");
  run.pointFile =
      OutputFile(console.AskText("Name of new .ASC file for extracted points ? ", kPlain), ".asc");
  run.listFile =
      OutputFile(console.AskText("Name of .PTS file for extracted point list ? ", kPlain), ".pts");
  console.EndLine(kScreen);
  run.northPoint = console.AskDouble("Northern most point of window ? ", kPlain);
  run.southPoint = console.AskDouble("Southern most point of window ? ", kPlain);
  run.westPoint = console.AskDouble("Western most point of window  ? ", kPlain);
  run.eastPoint = console.AskDouble("Eastern most point of window  ? ", kPlain);
  return run;
}

// Opens the source for the first pass. A missing or empty source gets this program's own
// message instead of the run-time error report, so only those two failures are caught. Both
// passes read the source, so a pipe or a device, which would give the second pass no points
// and leave empty outputs that look like a window with none in it, is refused at once. Gives
// the source as the first pass finds it, which the second must find again.
textio::FileSnapshot OpenSourceOrEnd(Console& console, const std::string& sourceFile) {
  console.EndLine(kScreen);
  bool found = true;
  try {
    console.OpenChannel(sourceFile, FileMode::kInput, kSourceChannel);
  } catch (const textio::RuntimeError& error) {
    const std::string_view message = error.what();
    if (message != textio::kFileNotFound && message != textio::kPathNotFound) throw;
    found = false;
  }
  textio::FileSnapshot source;
  if (found) source = console.RequireRereadable(kSourceChannel);
  if (!found || console.ChannelLength(kSourceChannel) == 0) {
    console.WriteLine(kScreen, "Source file not found - Program Aborted !!");
    console.EndProgram();
  }
  return source;
}

// The first pass reads the whole file, so a bad record anywhere stops the program before any
// output file exists. Only the few records the finder wants have their coordinates read. A
// source rewritten while it was read gives limits of neither file: refused at the end, too.
WindowLimits FindWindowLimits(Console& console, const RunParameters& run,
                              const textio::FileSnapshot& source) {
  console.EndLine(kScreen);
  console.WriteLine(kScreen, "Searching for window limits - Please wait !");
  WindowFinder finder(run.northPoint, run.southPoint, run.westPoint, run.eastPoint);
  while (!console.AtEnd(kSourceChannel)) {
    const std::string_view line = console.ReadLineView(kSourceChannel);
    const PointView point = CutPointRecord(line, Coordinates::kCheckOnly);
    if (finder.Wants(point.number)) finder.Notice(CutPointRecord(line));
  }
  console.RequireUnchanged(kSourceChannel, source);
  console.CloseChannel(kSourceChannel);
  return finder.Limits();
}

// Redrawn in place on its row, so a redirected run logs only the last one. The row is what 27
// blanks and then the label and number would leave, written as one text of 27 bytes: the
// label takes 18 of them and the longest number ("-32768 ") 7.
void ShowProgress(Console& console, std::string_view numberText) {
  constexpr std::string_view kLabel = "Analyzing Point # ";
  constexpr std::size_t kWidth = 27;
  constexpr std::size_t kNumberWidth = kWidth - kLabel.size();
  char row[kWidth];
  std::copy(kLabel.begin(), kLabel.end(), row);
  // A fixed count of bytes is copied in a few moves; a count that varies would take a call.
  for (std::size_t k = 0; k < kNumberWidth; ++k) {
    row[kLabel.size() + k] = k < numberText.size() ? numberText[k] : ' ';
  }
  console.MoveCursor(kProgressRow, 1);
  console.WriteLine(kScreen, std::string_view(row, kWidth));
}

// Whether the second pass copies the point: inside the window, with an elevation that passes.
// The first pass has checked every field of the source, so a value is read only when the
// tests before it have passed: one left unread holds no error.
bool IsCopied(const PointView& point, const WindowLimits& window, bool includeZero) {
  return window.ContainsNorthing(textio::ParseNumber(point.northText)) &&
         window.ContainsEasting(textio::ParseNumber(point.eastText)) &&
         PassesElevation(includeZero, textio::ParseNumber(point.elevationText));
}

// The second pass. The source stays open on its channel while the outputs are created, so an
// output name that reaches the source is "File already open" before the source is emptied.
// The window was found in the first pass's file: a source changed since is refused before the
// outputs are created, and one changed while this pass read it is reported, not "Finished".
void ExtractWindow(Console& console, const RunParameters& run, const WindowLimits& window,
                   const textio::FileSnapshot& source) {
  console.OpenChannel(run.sourceFile, FileMode::kInput, kSourceChannel);
  console.RequireUnchanged(kSourceChannel, source);
  console.OpenChannel(run.listFile, FileMode::kOutput, kListChannel);
  console.OpenChannel(run.pointFile, FileMode::kOutput, kPointChannel);
  console.WriteLine(kListChannel, "EEEEEE");
  console.WriteLine(kListChannel, "      ");
  while (!console.AtEnd(kSourceChannel)) {
    // The record's texts are views of the line, which holds until the next line is read.
    const PointView point =
        CutPointRecord(console.ReadLineView(kSourceChannel), Coordinates::kTextsOnly);
    const std::string numberText = textio::PrintedNumberText(point.number);
    ShowProgress(console, numberText);
    if (IsCopied(point, window, run.includeZero)) {
      console.WriteLine(kListChannel, numberText);
      console.WriteLine(kPointChannel, point.line);
    }
  }
  console.RequireUnchanged(kSourceChannel, source);
  console.CloseChannel(kSourceChannel);
  console.WriteLine(kListChannel, "EEEEEE");
  console.WriteLine(kListChannel, "ZZZZZZZZZZZ");
  console.CloseChannel(kListChannel);
  console.CloseChannel(kPointChannel);
}

}  // namespace

int Run(textio::Console& console, const std::string& /*commandTail*/) {
  return console.Run([&] {
    ShowHelp(console);
    console.CloseAll();
    const RunParameters run = AskRunParameters(console);
    const textio::FileSnapshot source = OpenSourceOrEnd(console, run.sourceFile);
    const WindowLimits window = FindWindowLimits(console, run, source);
    ExtractWindow(console, run, window, source);
    console.WriteLine(kScreen, "Finished");
  });
}

}  // namespace areacut
