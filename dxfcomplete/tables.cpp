// The HEADER and TABLES sections, table by table.
#include "dxfcomplete/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "formats/builtin_tables.h"
#include "textio/failure_detail.h"
#include "textio/text_operations.h"

namespace dxfcomplete {
namespace {

// Opens a table with its entry count in group 70, so a caller must know the count beforehand; it
// then writes that many entries and the ENDTAB itself.
void BeginTable(DxfWriter& dxf, std::string_view table, std::size_t entries) {
  dxf.Group(0, "TABLE");
  dxf.Group(2, table);
  dxf.Integer(70, static_cast<int>(entries));
}

// Writes the VPORT table with its one entry, a view centred on the extents and high enough to show
// them whole.
void WriteViewport(DxfWriter& dxf, const Survey& survey) {
  const Point low = survey.extents.Min(), high = survey.extents.Max();
  // The height that shows the whole width too on a screen of 3 to 2, with a margin.
  constexpr double kAspect = 1.5;
  // Extents 300 wide and 100 high need 300 / 1.5 = 200 for their width, more than their own 100,
  // so the height is 200 * 1.05 = 210.
  double height = std::max(high.y - low.y, (high.x - low.x) / kAspect) * 1.05;
  // Extents that are a single point give 0, and a view needs some height.
  if (height <= 0) height = 1;
  // Extents near the largest numbers: a view as large as a number can be, never inf.
  if (!std::isfinite(height)) height = std::numeric_limits<double>::max();
  // The sum of two large coordinates can overflow though their middle does not: 1.6e308 and
  // 1.2e308 add up to infinity, but their halves give 1.4e308.
  auto middle = [](double a, double b) {
    const double sum = (a + b) / 2;
    return std::isfinite(sum) ? sum : a / 2 + b / 2;
  };
  // The *ACTIVE view, looking down on the plan; 0 stands for the centre (12, 22) and the
  // height (40).
  static constexpr std::pair<int, double> kReals[] = {
      {10, 0}, {20, 0},       {11, 1},  {21, 1}, {12, 0}, {22, 0}, {13, 0}, {23, 0}, {14, 1},
      {24, 1}, {15, 0},       {25, 0},  {16, 0}, {26, 0}, {36, 1}, {17, 0}, {27, 0}, {37, 0},
      {40, 0}, {41, kAspect}, {42, 50}, {43, 0}, {44, 0}, {50, 0}, {51, 0}};
  static constexpr std::pair<int, int> kIntegers[] = {{71, 0}, {72, 100}, {73, 1}, {74, 3},
                                                      {75, 0}, {76, 0},   {77, 0}, {78, 0}};
  BeginTable(dxf, "VPORT", 1);
  dxf.Group(0, "VPORT");
  dxf.Group(2, "*ACTIVE");
  dxf.Integer(70, 0);
  // The entries go out in the order of the array; the centre and the height are put in by group
  // code, so the array's own values for 12, 22 and 40 are never written.
  for (const auto& [code, value] : kReals) {
    dxf.Real(code, code == 12   ? middle(low.x, high.x)
                   : code == 22 ? middle(low.y, high.y)
                   : code == 40 ? height
                                : value);
  }
  for (const auto& [code, value] : kIntegers) dxf.Integer(code, value);
  dxf.Group(0, "ENDTAB");
}

// Writes one LTYPE entry. An empty pattern gives 0 elements, length 0 and no group 49, which is a
// continuous line.
void WriteLinetype(DxfWriter& dxf, std::string_view name, std::string_view description,
                   std::span<const double> pattern) {
  // Gaps are negative in a pattern, so the length adds up absolute values: a dash of 0.5 and a gap
  // of -0.25 make 0.75.
  double length = 0;
  for (double element : pattern) length += std::abs(element);
  dxf.Group(0, "LTYPE");
  dxf.Group(2, name);
  dxf.Integer(70, 0);
  dxf.Group(3, description);
  dxf.Integer(72, 'A');
  dxf.Integer(73, static_cast<int>(pattern.size()));
  dxf.Real(40, length);
  for (double element : pattern) dxf.Real(49, element);
}

// The table's standard entry, then the names but it.
std::vector<std::string> AfterStandard(const std::string& standard, const NameList& names) {
  std::vector<std::string> all = {standard};
  for (const std::string& name : names.Names()) {
    // The standard entry is already first; a name that differs from it only in case would define
    // it twice.
    if (!textio::EqualIgnoringCase(name, standard)) all.push_back(name);
  }
  return all;
}

// Defines CONTINUOUS and each linetype named, known or not, so that no entity or layer refers to a
// missing entry.
void WriteLinetypes(DxfWriter& dxf, const NameList& linetypes, std::ostream& warnings) {
  const std::vector<std::string> names = AfterStandard("CONTINUOUS", linetypes);
  BeginTable(dxf, "LTYPE", names.size());
  for (const std::string& name : names) {
    // The linetypes of sheetcvt's letters, CONTINUOUS among them, have their standard pattern.
    if (const formats::Linetype* known = formats::LinetypeNamed(textio::UpperCase(name))) {
      // Only the lookup is in upper case; the entry keeps the spelling it was given.
      WriteLinetype(dxf, name, known->description, known->pattern);
    } else {
      warnings << "dxfcomplete: the linetype " << textio::Printable(name)
               << " has no standard pattern; it is defined as a continuous line\n";
      WriteLinetype(dxf, name, "Continuous (no standard pattern of this name)", {});
    }
  }
  dxf.Group(0, "ENDTAB");
}

// A layer's name with the look its entry gets, gathered before any table is written.
struct LayerLine {
  std::string name;
  LayerLook look;
};

// Each layer refers to its linetype by name, so WriteTables adds these linetypes to the LTYPE
// table first.
void WriteLayers(DxfWriter& dxf, const std::vector<LayerLine>& layers) {
  BeginTable(dxf, "LAYER", layers.size());
  for (const LayerLine& layer : layers) {
    dxf.Group(0, "LAYER");
    dxf.Group(2, layer.name);
    dxf.Integer(70, 0);
    dxf.Integer(62, layer.look.colour);
    dxf.Group(6, layer.look.linetype);
  }
  dxf.Group(0, "ENDTAB");
}

// Every style gets the same font and settings, since the survey holds only the styles' names.
void WriteStyles(DxfWriter& dxf, const NameList& styles) {
  const std::vector<std::string> names = AfterStandard("STANDARD", styles);
  BeginTable(dxf, "STYLE", names.size());
  for (const std::string& name : names) {
    dxf.Group(0, "STYLE");
    dxf.Group(2, name);
    dxf.Integer(70, 0);
    dxf.Real(40, 0);  // no fixed height: each text gives its own
    dxf.Real(41, 1);
    dxf.Real(50, 0);
    dxf.Integer(71, 0);
    dxf.Real(42, 0.2);
    dxf.Group(3, "txt");
    dxf.Group(4, "");
  }
  dxf.Group(0, "ENDTAB");
}

}  // namespace

// Writes the HEADER section. The limits repeat the extents without z, and the current layer and
// text style are the two entries that WriteTables writes whatever the drawing names.
void WriteHeader(DxfWriter& dxf, const Survey& survey, double linetypeScale) {
  const Point low = survey.extents.Min(), high = survey.extents.Max();
  dxf.Group(0, "SECTION");
  dxf.Group(2, "HEADER");
  dxf.Group(9, "$ACADVER");
  dxf.Group(1, "AC1009");
  dxf.Group(9, "$INSBASE");
  dxf.At(10, {0, 0, 0});
  dxf.Group(9, "$EXTMIN");
  dxf.At(10, low);
  dxf.Group(9, "$EXTMAX");
  dxf.At(10, high);
  dxf.Group(9, "$LIMMIN");
  dxf.Real(10, low.x);
  dxf.Real(20, low.y);
  dxf.Group(9, "$LIMMAX");
  dxf.Real(10, high.x);
  dxf.Real(20, high.y);
  dxf.Group(9, "$LTSCALE");
  dxf.Real(40, linetypeScale);
  dxf.Group(9, "$CLAYER");
  dxf.Group(8, "0");
  dxf.Group(9, "$TEXTSTYLE");
  dxf.Group(7, "STANDARD");
  dxf.Group(0, "ENDSEC");
}

void WriteTables(DxfWriter& dxf, const Survey& survey, const LayerFile& layers,
                 std::ostream& warnings) {
  // Layer 0 comes first even if no entity is on it; a layer the layer file does not give takes the
  // default look.
  std::vector<LayerLine> layerLines = {{"0", layers.Find("0").value_or(LayerLook{})}};
  // A copy, as the layers' looks can add linetypes that no entity names.
  NameList linetypes = survey.linetypes;
  for (const std::string& name : survey.layers.Names()) {
    if (name == "0") continue;
    layerLines.push_back({name, layers.Find(name).value_or(LayerLook{})});
  }
  // This must precede WriteLinetypes: if entities name DASHED and a layer's look names CENTER,
  // both need an entry.
  for (const LayerLine& layer : layerLines) linetypes.Add(layer.look.linetype);

  dxf.Group(0, "SECTION");
  dxf.Group(2, "TABLES");
  WriteViewport(dxf, survey);
  WriteLinetypes(dxf, linetypes, warnings);
  WriteLayers(dxf, layerLines);
  WriteStyles(dxf, survey.styles);
  dxf.Group(0, "ENDSEC");
}

}  // namespace dxfcomplete
