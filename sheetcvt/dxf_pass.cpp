// The DXF pass: one ENTITIES section, a record of entity.sub at a time.
#include "sheetcvt/dxf_pass.h"

#include <string>

#include "sheetcvt/converters/converters.h"
#include "sheetcvt/dxf.h"
#include "sheetcvt/run_state.h"
#include "sheetcvt/trimmed_lines.h"
#include "textio/console.h"

namespace sheetcvt {

void DxfPass(RunState& state) {
  using Converter = void (*)(RunState&, TrimmedLines&);
  static constexpr Converter kConverters[kKindCount] = {
      ConvertSymbol, ConvertLine, ConvertArc, ConvertText, ConvertTextArc, ConvertFitCurve};
  textio::Console& console = state.console;
  console.MoveCursor(8, 1);
  console.WriteItem(textio::kScreen, std::string(67, ' '));
  console.MoveCursor(8, 1);
  console.WriteItem(textio::kScreen,
                    "      Building AutoCAD DXF File  -  Entities Remaining to be Converted");
  console.OpenChannel("entity.sub", textio::FileMode::kInput, kInputChannel);
  console.OpenChannel(state.outputName, textio::FileMode::kOutput, kOutputChannel);
  WriteGroup(state, "  0", "SECTION");
  WriteGroup(state, "  2", "ENTITIES");
  TrimmedLines entities(console, kInputChannel);
  while (!entities.AtEnd()) {
    std::string_view line = entities.ReadTrimmedLine();
    // Any number of "EOR" lines may stand between records; entity.sub closes a fit curve with
    // two, of which its converter takes the first.
    while (line == "EOR" && !entities.AtEnd()) line = entities.ReadTrimmedLine();
    if (line == "EOF") break;
    const int kind = KindOfMarker(line);
    if (kind >= 0) kConverters[kind](state, entities);
  }
  WriteGroup(state, "  0", "ENDSEC");
  WriteGroup(state, "  0", "EOF");
  console.CloseAll();
}

}  // namespace sheetcvt
