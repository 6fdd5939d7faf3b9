// The small rules: code page 437, format names, the linear unit of a system.
#include <gtest/gtest.h>

#include "pointexport/crs.h"
#include "pointexport/format.h"
#include "pointexport/text_encoding.h"
#include "tests/test_support.h"

namespace pointexport {
namespace {

std::string Utf8(std::string_view text) {
  std::string out;
  AppendUtf8(text, out);
  return out;
}

TEST(TextEncodingTest, UpperHalfIsCodePage437) {
  EXPECT_EQ("plain ASCII, kept", Utf8("plain ASCII, kept"));
  EXPECT_EQ("18\u00B0", Utf8("18\xF8"));        // the degree sign
  EXPECT_EQ("\u00C7", Utf8("\x80"));            // first of the upper half
  EXPECT_EQ("\u00A0", Utf8("\xFF"));            // last: no-break space
  EXPECT_EQ("\u2591\u03C0", Utf8("\xB0\xE3"));  // three-byte forms
  // Runs of ASCII between, before and after the upper half, and none at all.
  EXPECT_EQ("\u00B0N 12\u00B0\u00B030' E", Utf8("\xF8N 12\xF8\xF8"
                                                "30' E"));
  EXPECT_EQ("", Utf8(""));
  // Runs longer than the eight bytes looked at together, the upper half at each place among them.
  const std::string run = "EDGE OF PAVEMENT NORTH";
  for (std::size_t at = 0; at <= run.size(); ++at) {
    EXPECT_EQ(run.substr(0, at) + "\u00B0" + run.substr(at),
              Utf8(run.substr(0, at) + "\xF8" + run.substr(at)));
  }
  std::string out = "kept ";
  AppendUtf8("18\xF8 N", out);
  EXPECT_EQ("kept 18\u00B0 N", out);  // appended to what stands
}

TEST(FormatTest, NamesAndExtensionsInAnyCase) {
  EXPECT_EQ(Format::kShapefile, FormatNamed("esri SHAPEFILE"));
  EXPECT_EQ(Format::kLandXml, FormatNamed("LANDXML"));
  EXPECT_EQ(std::nullopt, FormatNamed("DXF"));
  EXPECT_EQ(Format::kGeoPackage, FormatOfExtension("dir.x/OUT.GPKG"));
  EXPECT_EQ(Format::kFlatGeobuf, FormatOfExtension("a.fgb"));
  EXPECT_EQ(std::nullopt, FormatOfExtension("a.gpkg.bak"));
  EXPECT_EQ((std::vector<std::string>{"d/P.SHX", "d/P.DBF", "d/P.CPG", "d/P.PRJ"}),
            SideFiles(Format::kShapefile, "d/P.SHP", true));
  EXPECT_EQ((std::vector<std::string>{"p.shx", "p.dbf", "p.cpg"}),
            SideFiles(Format::kShapefile, "p.shp", false));
  EXPECT_TRUE(SideFiles(Format::kGeoPackage, "p.gpkg", true).empty());
}

TEST(CrsTest, LinearUnitEpsgAndRefusal) {
  const Crs feet = ResolveCrs("EPSG:2229");
  EXPECT_EQ(LinearUnit::kUsSurveyFoot, feet.unit);
  EXPECT_EQ(2229, feet.epsg);
  EXPECT_NEAR(0.3048006096, feet.metresPerUnit, 1e-10);
  EXPECT_EQ(LinearUnit::kFoot, ResolveCrs("EPSG:2222").unit);
  EXPECT_EQ(LinearUnit::kMetre, ResolveCrs("+proj=utm +zone=11 +datum=WGS84").unit);
  EXPECT_TRUE(ResolveCrs("EPSG:4326").geographic);
  EXPECT_EQ(LinearUnit::kUsSurveyFoot, ResolveCrs("EPSG:2229+6360").unit);  // compound
  EXPECT_EQ("--crs EPSG:99999: crs not found",
            tarnel_test::FailureOf([] { ResolveCrs("EPSG:99999"); }));
}

}  // namespace
}  // namespace pointexport
