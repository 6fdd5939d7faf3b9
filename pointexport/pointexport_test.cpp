// The whole program in-process: every format read back by GDAL or libxml2, and its refusals.
#include "pointexport/pointexport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pointexport/read_back.h"
#include "tests/test_support.h"

namespace {

using pointexport_test::ReadLandXml;
using pointexport_test::ReadWithGdal;
using pointexport_test::RunPointexport;
using tarnel_test::TempDir;
namespace fs = std::filesystem;

// A title line, the example points of the record rule, a point at X = Y = 0, a blank line, and
// the PC's degree sign (byte 248) in a description.
const std::vector<std::string> kPoints = {
    "JOB 12,CREW 2,TOPO,14-MAR-1991,BOUNDARY",
    "12,512.25,208.5,101.37,edge of pavement",
    "13,511,201,100,IP 10+50 FOUND",
    "14,510,200,0,",
    "15,513,203,100,EP,NEW",
    "16,0,0,100,nowhere",
    "",
    "17,514.125,204,99.5,TREE 18\xF8 OAK",
};

// The same order as Row's parameters, so that index 1 is the northing and index 2 the easting
// throughout the tests.
const std::vector<std::string> kColumns = {"point", "northing", "easting", "elevation",
                                           "descr", "code",     "layer"};

// Keeps the file's order, north before east. The values are texts because the read-back compares
// them as texts.
std::vector<std::string> Row(const std::string& point, const std::string& north,
                             const std::string& east, const std::string& elevation,
                             const std::string& descr, const std::string& code,
                             const std::string& layer) {
  return {point, north, east, elevation, descr, code, layer};
}

// What kPoints must become when DC_LAYER is given. The title line, the point at X = Y = 0 and the
// blank line have no row. Point 12 takes its layer from the table, and point 13's "IP" text
// becomes STATION. Point 14 has no description and becomes NODEF. The comma in point 15 stays in
// its description, and point 17's layer has "_" for its blank, with byte 248 turned into the
// degree sign.
const std::vector<std::vector<std::string>> kRows = {
    Row("12", "512.25", "208.5", "101.37", "edge of pavement", "EDGE OF PAVEMENT", "PAVE"),
    Row("13", "511", "201", "100", "IP 10+50 FOUND", "STATION", "STATION"),
    Row("14", "510", "200", "0", "", "NODEF", "NODEF"),
    Row("15", "513", "203", "100", "EP,NEW", "EP,NEW", "EP,NEW"),
    Row("17", "514.125", "204", "99.5", "TREE 18\u00B0 OAK", "TREE 18\u00B0 OAK",
        "TREE_18\u00B0_OAK"),
};

// The names are relative, so a test makes its TempDir before calling this.
void WriteFixture() {
  tarnel_test::WriteDosLines("in.txt", kPoints);
  // The code fills 16 characters and 23 blanks follow, so the layer starts at column 40. It is
  // written in lower case here and expected as PAVE in kRows.
  tarnel_test::WriteDosLines("DC_LAYER",
                             {std::string("EDGE OF PAVEMENT") + std::string(23, ' ') + "pave"});
}

// Every GDAL format holds the columns in order with their types, the values as the file holds
// them, and POINT Z geometry (CSV: no geometry, its columns only).
TEST(PointexportTest, EveryGdalFormatReadsBackColumnsTypesAndValues) {
  // KML is not in this list because it is refused without --crs; the test of systems covers it.
  for (const char* output : {"out.gpkg", "out.geojson", "out.fgb", "out.shp", "out.csv"}) {
    SCOPED_TRACE(output);
    TempDir dir;
    WriteFixture();
    const auto run = RunPointexport({"--dc-layer", "DC_LAYER", "in.txt", output});
    ASSERT_EQ(0, run.status) << run.err;
    // Starting at the summary skips the warning that GeoJSON gets without a system. Written are
    // points 12, 13, 14, 15 and 17; skipped are the title line and point 16, while the blank line
    // is not counted.
    EXPECT_EQ("pointexport: 5 points written, 2 skipped, 5 layers: " + std::string(output) + "\n",
              run.err.substr(run.err.find("pointexport: 5")));
    const bool csv = fs::path(output).extension() == ".csv";
    const auto read = ReadWithGdal(output, csv);
    std::vector<std::string> names, types;
    for (const auto& column : read.columns) {
      names.push_back(column.name);
      types.push_back(column.type);
    }
    // The style table of a GeoPackage must not show up among the columns of the points.
    EXPECT_EQ(kColumns, names);
    EXPECT_EQ(
        (std::vector<std::string>{"Integer", "Real", "Real", "Real", "String", "String", "String"}),
        types);
    // Fatal on a mismatch, because the loop below indexes both lists by the same number.
    ASSERT_EQ(kRows.size(), read.features.size());
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      EXPECT_EQ(kRows[i], read.features[i].values);
      // The comparisons below need a geometry, which the CSV does not have.
      if (csv) continue;
      EXPECT_EQ("3D Point", read.geometryType);
      const auto& feature = read.features[i];
      // X is the easting, column 2, and Y the northing, column 1. A swap of the two would show
      // here: point 12 must lie at x 208.5, y 512.25.
      EXPECT_EQ(std::stod(kRows[i][2]), feature.x);
      EXPECT_EQ(std::stod(kRows[i][1]), feature.y);
      EXPECT_EQ(std::stod(kRows[i][3]), feature.z);
    }
    // A GeoJSON reader takes WGS 84 for a file without a system: hence the warning.
    if (fs::path(output).extension() != ".geojson") {
      EXPECT_EQ("", read.authorityCode);
    }
  }
}

// Reads the file twice: through the GDAL helper for the system and the layer names, and through
// ogrinfo's SQL for table contents the helper does not give.
TEST(PointexportTest, GeoPackageWithoutSystemIsUndefinedCartesianAndCarriesItsStyle) {
  TempDir dir;
  WriteFixture();
  ASSERT_EQ(0, RunPointexport({"in.txt", "out.gpkg"}).status);
  const auto read = ReadWithGdal("out.gpkg");
  EXPECT_EQ("Undefined Cartesian SRS", read.srsName);
  EXPECT_EQ((std::vector<std::string>{"points", "layer_styles"}), read.layerNames);
  // Needs ogrinfo on the path. The two commands run in one shell line, so their output arrives as
  // one text to search.
  const auto styles = tarnel_test::RunCommand(
      "ogrinfo -q -ro -sql \"SELECT srs_id FROM gpkg_contents WHERE table_name = 'points'\" "
      "out.gpkg; ogrinfo -q -ro -sql \"SELECT f_table_name, useAsDefault, styleQML FROM "
      "layer_styles\" out.gpkg");
  // In a GeoPackage the srs_id -1 stands for an undefined Cartesian system, where 0 would mean an
  // undefined geographic one.
  EXPECT_NE(std::string::npos, styles.output.find("srs_id (Integer64) = -1")) << styles.output;
  EXPECT_NE(std::string::npos, styles.output.find("f_table_name (String) = points"));
  EXPECT_NE(std::string::npos, styles.output.find("useAsDefault (Integer(Boolean)) = 1"));
  // The style colours the points by the layer column and labels them with the point number.
  EXPECT_NE(std::string::npos, styles.output.find("type=\"categorizedSymbol\" attr=\"layer\""));
  EXPECT_NE(std::string::npos, styles.output.find("fieldName=\"point\""));
}

// With a system: GeoPackage, Shapefile and FlatGeobuf hold it; GeoJSON and KML are in WGS 84
// longitude and latitude, the height in metres, the column elevation as the file holds it.
TEST(PointexportTest, SystemIsWrittenAndGeoJsonIsInLongitudeLatitudeAndMetres) {
  TempDir dir;
  // EPSG:2229 is a California State Plane zone in US survey feet. The northing 1890000.5 comes
  // first, as in any point record, and the pair falls near Los Angeles.
  tarnel_test::WriteDosLines("in.txt", {"12,1890000.5,6500000.25,101.37,edge of pavement"});
  for (const char* output : {"out.gpkg", "out.shp", "out.fgb"}) {
    ASSERT_EQ(0, RunPointexport({"--crs", "EPSG:2229", "in.txt", output}).status) << output;
    EXPECT_EQ("2229", ReadWithGdal(output).authorityCode) << output;
  }
  // The .prj exists only because a system was given; the test of the stale .prj covers the other
  // case.
  EXPECT_TRUE(fs::exists("out.prj"));
  for (const char* output : {"out.geojson", "out.kml"}) {
    SCOPED_TRACE(output);
    ASSERT_EQ(0, RunPointexport({"--crs", "EPSG:2229", "in.txt", output}).status);
    const auto read = ReadWithGdal(output);
    ASSERT_EQ(1u, read.features.size());
    // Half a degree is loose on purpose: it catches swapped axes or an untransformed coordinate,
    // not small differences between PROJ's transformations.
    EXPECT_NEAR(-118.2, read.features[0].x, 0.5);  // Los Angeles
    EXPECT_NEAR(34.1, read.features[0].y, 0.5);
    // A US survey foot is 1200/3937 metre, so 101.37 feet become about 30.898 metres.
    EXPECT_NEAR(101.37 * 1200 / 3937, read.features[0].z, 1e-6);
  }
  const std::string json = tarnel_test::ReadFileBytes("out.geojson");
  // Only the geometry is converted; the attribute keeps the feet of the input.
  EXPECT_NE(std::string::npos, json.find("\"elevation\": 101.37")) << json;
  // The comma right after the ninth decimal proves that the number ends there, with the height
  // following it.
  EXPECT_NE(std::string::npos, json.find("34.185634185,")) << "9 decimals of a degree: " << json;
}

// Each CgPoint goes out as one piece of text: what XML cannot hold as it is stays escaped, a
// character above 127 is UTF-8 as it is, and the elements stand indented as the writer lays
// them out.
TEST(PointexportTest, LandXmlEscapesTextsWrittenAsOnePiece) {
  TempDir dir;
  // The first line is a title and is skipped. The second holds a quote, an ampersand, angle
  // brackets, a tab and byte 248, each of which takes its own way into the XML.
  tarnel_test::WriteDosLines("in.txt", {"PNT,N,E,Z,D", "7,1.5,2.25,-0.5,a \"q\" & <b>\ttab \xF8"});
  ASSERT_EQ(0, RunPointexport({"in.txt", "out.xml"}).status);
  const auto read = ReadLandXml("out.xml");
  ASSERT_EQ(1u, read.points.size());
  // The parsed text must equal the input again. The tab survives only as &#9;, because an XML
  // parser turns a raw tab in an attribute into a blank.
  EXPECT_EQ("a \"q\" & <b>\ttab \u00B0", read.points[0].desc);
  const std::string bytes = tarnel_test::ReadFileBytes("out.xml");
  // The code is the description in capitals, yet the escapes keep their lower case, so the text
  // must be raised before it is escaped. The match runs to the end tag of the document, which also
  // fixes the indentation and shows that nothing follows the point.
  EXPECT_NE(std::string::npos,
            bytes.find("  <CgPoints>\n    <CgPoint name=\"7\" code=\"A &quot;Q&quot; &amp; "
                       "&lt;B&gt;&#9;TAB \u00B0\" desc=\"a &quot;q&quot; &amp; &lt;b&gt;&#9;tab "
                       "\u00B0\">1.5 2.25 -0.5</CgPoint>\n  </CgPoints>\n</LandXML>\n"))
      << bytes;
}

TEST(PointexportTest, LandXmlHoldsUnitsSystemAndEveryPoint) {
  TempDir dir;
  WriteFixture();
  // Neither --crs nor --units is given, so the unit is the default and the summary has to say so.
  auto run = RunPointexport({"--dc-layer", "DC_LAYER", "in.txt", "out.xml"});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_NE(std::string::npos, run.err.find("out.xml (in US survey foot, without --crs"));
  auto read = ReadLandXml("out.xml");
  EXPECT_EQ("1.2", read.version);
  EXPECT_TRUE(read.dateAndTime);
  EXPECT_EQ("USSurveyFoot", read.linearUnit);
  ASSERT_EQ(kRows.size(), read.points.size());
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    EXPECT_EQ(kRows[i][0], read.points[i].name);
    EXPECT_EQ(kRows[i][5], read.points[i].code);
    EXPECT_EQ(kRows[i][4], read.points[i].desc);
    // A CgPoint's position is northing, easting, elevation, parted by blanks: "512.25 208.5
    // 101.37" for point 12.
    EXPECT_EQ(kRows[i][1] + " " + kRows[i][2] + " " + kRows[i][3], read.points[i].position);
  }
  const std::string bytes = tarnel_test::ReadFileBytes("out.xml");
  EXPECT_NE(std::string::npos,
            bytes.find("<CgPoint name=\"12\" code=\"EDGE OF PAVEMENT\" desc=\"edge of pavement\">"
                       "512.25 208.5 101.37</CgPoint>"));

  // Each entry holds the options, the linear unit expected and the EPSG code expected, empty
  // without a system. EPSG:2222 and EPSG:2229 tell the international foot from the US survey foot,
  // which must not be mixed up.
  for (const auto& [options, unit, epsg] :
       std::vector<std::tuple<std::vector<std::string>, std::string, std::string>>{
           {{"--units", "metre"}, "meter", ""},
           {{"--units", "foot"}, "foot", ""},
           {{"--crs", "EPSG:32611"}, "meter", "32611"},
           {{"--crs", "EPSG:2222"}, "foot", "2222"},
           {{"--crs", "EPSG:2229"}, "USSurveyFoot", "2229"}}) {
    std::vector<std::string> arguments = options;
    // The file from the run before still stands, so each of these runs needs --overwrite.
    arguments.insert(arguments.end(), {"--overwrite", "in.txt", "out.xml"});
    run = RunPointexport(arguments);
    ASSERT_EQ(0, run.status) << run.err;
    read = ReadLandXml("out.xml");
    EXPECT_EQ(unit, read.linearUnit);
    EXPECT_EQ(epsg, read.epsgCode);
  }
}

// One failing run: the lines of in.txt, the arguments, and the whole text expected on err.
struct Refusal {
  std::vector<std::string> lines;
  std::vector<std::string> arguments;
  std::string message;
};

// Each refusal exits 1 with its reason and leaves no file behind, not even a temporary one.
TEST(PointexportTest, RefusalsNameTheirReasonAndLeaveNoOutput) {
  // One byte more than the 254 that a Shapefile's text field can hold.
  const std::string longText(255, 'x');
  const std::vector<Refusal> refusals = {
      {{"1,2,3,4,a", "2,5,6,7"},
       {"in.txt", "out.gpkg"},
       "pointexport: in.txt:2: fewer than four commas in a point record\n"},
      {{"1,2,3,4,a", "40000,5,6,7,b"},
       {"in.txt", "out.csv"},
       "pointexport: in.txt:2: point number outside -32768 to 32767\n"},
      {{"title,x,y,z,w", "7,1,2,3,a", "8,1,2,3,b", "7,4,5,6,c"},
       {"in.txt", "out.xml"},
       "pointexport: in.txt:4: point 7 again, first at in.txt:2; LandXML point names must be "
       "unique\n"},
      {{"7,1,2,3,bell\x07"},
       {"in.txt", "out.xml"},
       "pointexport: in.txt:1: the description holds the control character 7, which XML "
       "cannot hold\n"},
      {{"7,1,2,3,a", "8,1,2,3," + longText},
       {"in.txt", "out.shp"},
       "pointexport: in.txt:2: a description of 255 bytes; a Shapefile holds at most 254\n"},
      {{"7,1,2,3,a"},
       {"in.txt", "out.kml"},
       "pointexport: KML holds longitude and latitude; give the points' system with --crs\n"},
      {{"7,1,2,3,a"},
       {"--crs", "EPSG:4326", "in.txt", "out.xml"},
       "pointexport: LandXML holds coordinates in feet or metres; the coordinate system "
       "EPSG:4326 is in degrees\n"},
      {{"7,1,2,3,a"},
       {"--crs", "EPSG:99999", "in.txt", "out.gpkg"},
       "pointexport: --crs EPSG:99999: crs not found\n"},
      {{"7,1,2,3,a"},
       {"missing.txt", "out.gpkg"},
       "pointexport: cannot read missing.txt: File not found\n"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    // A fresh folder for each case, so a file left by one cannot hide in the next.
    TempDir dir;
    tarnel_test::WriteDosLines("in.txt", refusal.lines);
    const auto run = RunPointexport(refusal.arguments);
    EXPECT_EQ(1, run.status);
    // Compares the whole text, so an added warning would fail the test too.
    EXPECT_EQ(refusal.message, run.err);
    // The listing has to show in.txt alone, which covers side files and temporary files as well as
    // OUTPUT.
    EXPECT_EQ(std::vector<std::string>{"in.txt"}, tarnel_test::FileNames(dir.path()));
  }
}

// OUTPUT, or a side file it would write, never replaces a file the run reads, whatever the name
// or link; an existing OUTPUT is replaced only with --overwrite.
TEST(PointexportTest, OutputNeverReplacesAnInputAndReplacesOnlyWhenAsked) {
  TempDir dir;
  tarnel_test::WriteDosLines("in.txt", {"7,1,2,3,a"});
  const std::string input = tarnel_test::ReadFileBytes("in.txt");
  // OUTPUT is a link to INPUT, so comparing names would miss that they are one file.
  fs::create_symlink("in.txt", "link.gpkg");
  // A point file named like the .dbf that pts.shp brings with it, so the clash lies in a side file
  // and not in OUTPUT itself.
  fs::copy_file("in.txt", "pts.dbf");
  fs::create_directory("folder.gpkg");
  fs::copy_file("in.txt", "table.csv");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--overwrite", "in.txt", "link.gpkg"}, "OUTPUT link.gpkg is the file in.txt that is read"},
      {{"--overwrite", "pts.dbf", "pts.shp"}, "OUTPUT pts.dbf is the file pts.dbf that is read"},
      {{"--overwrite", "--dc-layer", "table.csv", "in.txt", "table.csv"},
       "OUTPUT table.csv is the file table.csv that is read"},
      {{"--overwrite", "in.txt", "folder.gpkg"}, "OUTPUT folder.gpkg is not a regular file"},
  };
  for (const Case& test : cases) {
    const auto run = RunPointexport(test.arguments);
    EXPECT_EQ(1, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(test.message)) << run.err;
  }
  // The three files began with the same bytes, so one saved copy serves to check them all.
  EXPECT_EQ(input, tarnel_test::ReadFileBytes("in.txt"));
  EXPECT_EQ(input, tarnel_test::ReadFileBytes("pts.dbf"));
  EXPECT_EQ(input, tarnel_test::ReadFileBytes("table.csv"));

  ASSERT_EQ(0, RunPointexport({"in.txt", "out.csv"}).status);
  const std::string first = tarnel_test::ReadFileBytes("out.csv");
  // A different point, so that a replaced out.csv could not have the same bytes as the first.
  tarnel_test::WriteDosLines("in.txt", {"8,1,2,3,b"});
  const auto again = RunPointexport({"in.txt", "out.csv"});
  EXPECT_EQ(1, again.status);
  EXPECT_EQ("pointexport: OUTPUT out.csv already exists; give --overwrite to replace it\n",
            again.err);
  // The refused run must leave the earlier output byte for byte.
  EXPECT_EQ(first, tarnel_test::ReadFileBytes("out.csv"));
  ASSERT_EQ(0, RunPointexport({"--overwrite", "in.txt", "out.csv"}).status);
  EXPECT_NE(first, tarnel_test::ReadFileBytes("out.csv"));
}

// A Shapefile written again without a system loses its old .prj, which would describe it wrongly.
TEST(PointexportTest, ShapefileReplacedWithoutSystemLeavesNoStalePrj) {
  TempDir dir;
  tarnel_test::WriteDosLines("in.txt", {"7,1,2,3,a"});
  // The first run, with a system, is what creates the .prj that the second must remove.
  ASSERT_EQ(0, RunPointexport({"--crs", "EPSG:2229", "in.txt", "out.shp"}).status);
  EXPECT_EQ(
      (std::vector<std::string>{"in.txt", "out.cpg", "out.dbf", "out.prj", "out.shp", "out.shx"}),
      tarnel_test::FileNames(dir.path()));
  // Without a system the .prj is not among the files this run writes, so only its explicit removal
  // can make it disappear.
  ASSERT_EQ(0, RunPointexport({"--overwrite", "in.txt", "out.shp"}).status);
  EXPECT_EQ((std::vector<std::string>{"in.txt", "out.cpg", "out.dbf", "out.shp", "out.shx"}),
            tarnel_test::FileNames(dir.path()));
}

// Three versions of one file must give the same CSV: line feeds alone, DOS line ends, and DOS line
// ends with an end-of-file mark.
TEST(PointexportTest, LineEndsAndEndOfFileMarkReadAlike) {
  TempDir dir;
  const std::string lines = "title,a,b,c,d\n12,512.25,208.5,101.37,edge of pavement\n13,1,2,3,x\n";
  std::string dos;
  for (const char c : lines) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::vector<std::string> results;
  // Byte 1A is the DOS end-of-file mark, and the record of point 99 after it must not be read. The
  // mark and the "99" are separate literals, since a hex escape would take the digits after it as
  // its own.
  for (const std::string& bytes : {lines, dos, dos + "\x1A" + "99,9,9,9,after the end\r\n"}) {
    tarnel_test::WriteFileBytes("in.txt", bytes);
    // From the second round on out.csv already exists, hence --overwrite.
    ASSERT_EQ(0, RunPointexport({"--overwrite", "in.txt", "out.csv"}).status);
    results.push_back(tarnel_test::ReadFileBytes("out.csv"));
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
  // Guards against three results that are alike only because they are empty.
  EXPECT_NE(std::string::npos, results[0].find("12,512.25,208.5,101.37,edge of pavement"));
}

TEST(PointexportTest, SkipZeroElevationAndCsvWarning) {
  TempDir dir;
  WriteFixture();
  const auto run =
      RunPointexport({"--skip-zero-elevation", "--crs", "EPSG:2229", "in.txt", "out.csv"});
  ASSERT_EQ(0, run.status);
  // Skipped are the title line, point 16 at X = Y = 0, and point 14, whose elevation is 0. No
  // table is given, so the four points left have four layers of their own. The warning must come
  // before the summary.
  EXPECT_EQ(
      "pointexport: warning: a CSV file holds no coordinate system; EPSG:2229 is not written\n"
      "pointexport: 4 points written, 3 skipped, 4 layers: out.csv\n",
      run.err);
}

TEST(PointexportTest, BadUsageExitsTwo) {
  // In turn: no arguments, no OUTPUT, an unknown option, an unknown format, an extension that
  // tells no format, an unknown unit, and an option without its value. The files need not exist,
  // because misuse is found before any is opened.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"in.txt"},
                                             {"--frobnicate", "in.txt", "out.gpkg"},
                                             {"--format", "DXF", "a", "b"},
                                             {"in.txt", "out.dat"},
                                             {"--units", "chain", "a", "b.xml"},
                                             {"--crs"}}) {
    const auto run = RunPointexport(arguments);
    EXPECT_EQ(2, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("(pointexport --help shows the usage)")) << run.err;
  }
  auto run = RunPointexport({"--help"});
  EXPECT_EQ(0, run.status);
  EXPECT_NE(std::string::npos, run.out.find("Usage: pointexport [OPTIONS] INPUT OUTPUT"));
  // Help and version need neither INPUT nor OUTPUT, although both are required otherwise.
  run = RunPointexport({"--version"});
  EXPECT_EQ("pointexport (Tarnel export tools) " TARNEL_VERSION "\n", run.out);
  TempDir dir;
  tarnel_test::WriteDosLines("in.txt", {"7,1,2,3,a"});
  // Format names are accepted in any of these spellings, here in lower case where the usage text
  // has "ESRI Shapefile".
  EXPECT_EQ(0, RunPointexport({"--format", "esri shapefile", "in.txt", "x.shp"}).status);
  // The extension .dat tells nothing, so this succeeds only because --format takes its place.
  EXPECT_EQ(0, RunPointexport({"--format", "landxml", "in.txt", "x.dat"}).status);
  EXPECT_TRUE(ReadLandXml("x.dat").points.size() == 1);
}

}  // namespace
