// sheetcvt from start to end: banner and layer reference table, names from the command line or
// the dialogue, the sheet header and the scales, the screen frame, then the tabulation pass and
// the DXF pass (Run, at the end, lists the phases).
#include "sheetcvt/sheetcvt.h"

#include <array>
#include <string_view>
#include <vector>

#include "sheetcvt/dxf_pass.h"
#include "sheetcvt/run_state.h"
#include "sheetcvt/tabulation_pass.h"
#include "sheetcvt/trimmed_lines.h"
#include "textio/command_line.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"

namespace sheetcvt {

namespace {

constexpr std::array<std::string_view, 12> kHelpText = {
    "This program will convert a specially formatted text file representing",
    "the entities in a Tarnel screen file into a DXF file loadable by all versions",
    "of AutoCAD beginning with 2.6.  If text appears in the Tarnel file with",
    "a specified character slant, the slant will be ignored and the characters",
    "will have a normal vertical appearance.  Linetypes  H  &  I  will be",
    "translated as multiple line segments with the associated symbol being a",
    "normal text entity.  Tarnel inserts will be broken into their various parts",
    "rather than being blocks.  Tarnel symbols will be broken into their various",
    "parts also.  Text on an arc will be comprised of individual letters. Points",
    "should NEVER be translated using this file because of the difficulty of",
    "seperating the point data into the proper layers.  All other entities",
    "should translate without problems."};

void WriteEmptyLine(textio::Console& console) { console.WriteLine(textio::kScreen, ""); }

// "<lead>1 <small unit><equals><scale><large unit>", each part an item of one screen line.
void WriteScaleLine(RunState& state, std::string_view lead, std::string_view equals, float scale) {
  textio::Console& console = state.console;
  console.WriteItem(textio::kScreen, lead);
  console.WriteItem(textio::kScreen, state.scale.feet ? "inch" : "meter");
  console.WriteItem(textio::kScreen, equals);
  console.WriteItem(textio::kScreen, scale);
  console.WriteItem(textio::kScreen, state.scale.feet ? "feet" : "meters", textio::Separator::kEnd);
}

// Asks for both names until the source holds something. The test's opening for appending
// creates a missing file, and the test removes exactly that file again; an empty file that was
// there already stays.
void AskNames(RunState& state) {
  textio::Console& console = state.console;
  for (;;) {
    state.sourceName =
        console.AskText("Name of source file (Complete path d:\\dir\\filename.TXF) ");
    state.outputName =
        console.AskText("Name of output file (Complete path d:\\dir\\filename.TXF) ");
    const textio::Existence found = console.OpenForExistenceTest(state.sourceName, kInputChannel);
    if (found == textio::Existence::kHoldsData) return;
    console.Beep();
    WriteEmptyLine(console);
    console.WriteItem(textio::kScreen, "!! File ");
    console.WriteItem(textio::kScreen, state.sourceName);
    console.WriteItem(textio::kScreen, " does not exist - Try again ....", textio::Separator::kEnd);
  }
}

void LoadTables(RunState& state) {
  textio::Console& console = state.console;
  console.WriteLine(textio::kScreen, "                                   SHEETCVT");
  WriteEmptyLine(console);
  console.WriteLine(textio::kScreen, "Loading layer reference tables !!");
  WriteEmptyLine(console);
  state.layers = LoadLayerTable(console, kInputChannel);
  console.WriteLine(textio::kScreen, "Reference tables loaded.");
}

// The source and output names (and the AutoCAD scale) from the arguments, or from the dialogue
// after the help text; the source is left open on the input channel.
void TakeNames(RunState& state, const std::vector<std::string>& arguments) {
  textio::Console& console = state.console;
  if (!arguments.empty()) {
    auto argument = [&](std::size_t i) { return i < arguments.size() ? arguments[i] : ""; };
    state.sourceName = argument(0);
    state.outputName = argument(1);
    state.acadScale = textio::ToSingle(textio::ParseNumber(argument(2)));
  } else {
    WriteEmptyLine(console);
    for (std::string_view line : kHelpText) console.WriteLine(textio::kScreen, line);
    WriteEmptyLine(console);
    AskNames(state);
  }
  console.CloseChannel(kInputChannel);
  console.OpenChannel(state.sourceName, textio::FileMode::kInput, kInputChannel);
}

// The two header lines of the source: the drawing scale, and the unit: feet for any value but 0.
// A source cut short repeats its last line, an empty one reads as 0.
void ReadSheetHeader(RunState& state) {
  TrimmedLines header(state.console, kInputChannel);
  state.scale.drawingScale = header.ReadSingleField();
  state.scale.feet = header.ReadSingleField() != 0;
  WriteEmptyLine(state.console);
  WriteScaleLine(state, "Scale of Tarnel drawing is 1 ", " = ", state.scale.drawingScale);
}

// Shows the AutoCAD scale of the arguments, or asks for it.
void TakeAcadScale(RunState& state, bool unattended) {
  if (unattended) {
    WriteScaleLine(state, "Scale of AutoCAD drawing is 1 ", " = ", state.acadScale);
  } else {
    state.acadScale =
        state.console.AskSingle("Scale of ACAD drawing ( 1 in. = 50 ft. -- Enter as 50 ) ");
  }
}

void WriteFrame(RunState& state) {
  textio::Console& console = state.console;
  console.ClearScreen();
  console.WriteItem(textio::kScreen, "Processing input file ");
  console.WriteItem(textio::kScreen, state.sourceName, textio::Separator::kEnd);
  console.WriteItem(textio::kScreen, "Creating  output file ");
  console.WriteItem(textio::kScreen, state.outputName, textio::Separator::kEnd);
  WriteEmptyLine(console);
  WriteScaleLine(state, "Original Scale of Tarnel drawing is 1 ", " = ", state.scale.drawingScale);
  WriteScaleLine(state, "New  AutoCAD map scale  1 ", " =", state.acadScale);
  WriteEmptyLine(console);
  WriteEmptyLine(console);
  console.WriteLine(textio::kScreen, "                          Tabulating Entities to Convert");
  WriteEmptyLine(console);
  const std::string equals(80, '=');
  console.WriteLine(textio::kScreen, equals);
  console.WriteLine(
      textio::kScreen,
      "    Symbols       Lines        Arcs         Text      Text on Arc   Fit Curves");
  console.WriteLine(textio::kScreen, equals);
}

}  // namespace

int Run(textio::Console& console, const std::string& commandTail) {
  return console.Run([&] {
    RunState state(console);
    console.ClearScreen();
    console.CloseAll();
    const std::vector<std::string> arguments = textio::SplitCommandLine(commandTail, 10);
    LoadTables(state);
    TakeNames(state, arguments);
    ReadSheetHeader(state);
    TakeAcadScale(state, !arguments.empty());
    WriteFrame(state);
    TabulationPass(state);
    DxfPass(state);
  });
}

}  // namespace sheetcvt
