// DC_LAYER lines and the look-up of a description key.
#include "formats/description_table.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"
#include "textio/error.h"

namespace formats {
namespace {

using tarnel_test::FailureOf;

// Feeds hand-built lines to the table and checks the entries they leave, the limit on their number
// and the names that keys resolve to. The helper pads a code with blanks to 39 characters, or cuts
// a longer one there, so that the layer text starts in column 40.
std::string CodeLine(std::string code, std::string_view layer) {
  code.resize(39, ' ');
  return code + std::string(layer);
}

TEST(DescriptionTable, ReadsTheCodeColumnAndTheLayerAfterIt) {
  DescriptionTable table;
  table.AddLine(CodeLine("EDGE OF PAVEMENT", "EP"));
  // Only the ends are trimmed: the two blanks inside the layer name survive.
  table.AddLine(CodeLine("  tree oak  ", "  veg  tree  "));
  // Shorter than the code column, so all of it is code and the layer stays empty.
  table.AddLine("SHORT CODE");
  table.AddLine("");
  // A layer without a code is dropped, which leaves four entries from six lines.
  table.AddLine(CodeLine("", "ORPHAN"));
  // No blank is needed between the columns: the 39th C ends the code and X, in column 40, starts
  // the layer.
  table.AddLine(std::string(39, 'C') + "X" + "LAYER");  // a code filling its column
  ASSERT_EQ(4u, table.Entries().size());
  EXPECT_EQ("EDGE OF PAVEMENT", table.Entries()[0].code);
  EXPECT_EQ("EP", table.Entries()[0].layerName);
  EXPECT_EQ("TREE OAK", table.Entries()[1].code);
  EXPECT_EQ("VEG  TREE", table.Entries()[1].layerName);
  EXPECT_EQ("SHORT CODE", table.Entries()[2].code);
  EXPECT_EQ("", table.Entries()[2].layerName);
  EXPECT_EQ(std::string(39, 'C'), table.Entries()[3].code);
  EXPECT_EQ("XLAYER", table.Entries()[3].layerName);
}

TEST(DescriptionTable, HoldsTwoHundredSixtyEntries) {
  DescriptionTable table;
  for (int i = 1; i <= 260; ++i) {
    std::string code = "C";
    code += std::to_string(i);
    table.AddLine(CodeLine(code, "L"));
    table.AddLine("");  // blank lines are no entries
  }
  EXPECT_EQ(260u, table.Entries().size());
  EXPECT_EQ(textio::kSubscriptOutOfRange, FailureOf([&] { table.AddLine(CodeLine("C261", "L")); }));
}

TEST(ResolveLayerKey, MapsByTheFirstEntryOfACode) {
  DescriptionTable table;
  // This empty layer hides the PAVE of the next line, so EP resolves to itself, unmapped.
  table.AddLine(CodeLine("EP", ""));
  table.AddLine(CodeLine("EP", "PAVE"));
  table.AddLine(CodeLine("EDGE OF PAVEMENT", "EOP"));
  table.AddLine(CodeLine("NODEF", "MISC"));
  table.AddLine(CodeLine("IRON PIN", ""));
  const struct {
    std::string key;
    std::string name;
    bool mapped;
  } cases[] = {
      {"EP", "EP", false},
      {"EDGE OF PAVEMENT", "EOP", true},
      {"EDGE_OF_PAVEMENT", "EDGE_OF_PAVEMENT", false},
      {"EDGE OF  PAVEMENT", "EDGE_OF__PAVEMENT", false},
      {"NODEF", "MISC", true},
      {"STATION", "STATION", false},
      {"IRON PIN", "IRON_PIN", false},
      {"EP ", "EP_", false},
  };
  for (const auto& c : cases) {
    // The key is not trimmed first: "EP " misses the code EP and comes back as "EP_".
    const LayerKey layer = ResolveLayerKey(table, c.key);
    EXPECT_EQ(c.name, layer.name) << c.key;
    EXPECT_EQ(c.mapped, layer.mapped) << c.key;
  }
}

}  // namespace
}  // namespace formats
