// Round trips of large files: each point's number, northing, easting, elevation and
// description read back equal what the record rule read from the generated lines.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <charconv>
#include <memory>
#include <random>
#include <set>

#include "pointexport/read_back.h"
#include "tests/test_support.h"

namespace {

using pointexport_test::RunPointexport;
namespace fs = std::filesystem;

// Checks conversions end to end: Generate writes big.txt and keeps the same points in memory,
// RunPointexport converts the file, and the result is read back and compared with those points by
// position. Generate must therefore run before the conversion. Doubles are compared through their
// shortest text, formed the same way for the input lines and the expected values. For the
// GeoPackage, the spatial index is also compared with a plain search of the points, before and
// after one is added.
struct Generated {
  int number;
  double north, east, elevation;
  std::string description;
};

// Gives the fewest digits that read back as the same double, so equal texts mean equal values and
// no tolerance is needed.
std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Survey-like points: numbers cycling through the 16-bit range unless unique is asked, mm and
// finer digits, a few descriptions with commas, stations and the degree sign.
std::vector<Generated> Generate(int count, bool unique) {
  // The fixed seed repeats the same points in each run, so a failure can be reproduced.
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> offset(0, 5000);
  const char* descriptions[] = {"EP",          "edge of pavement", "TC",     "IP 10+50 FOUND",
                                "TREE 18 OAK", "GAS/METER",        "EP,NEW", ""};
  std::vector<Generated> points;
  std::string lines = "TITLE,JOB 1,CREW 2,TOPO,BOUNDARY\r\n";
  for (int i = 0; i < count; ++i) {
    Generated point;
    // Without unique, i = 0 gives -32767, i = 65534 gives 32767 and i = 65535 starts again at
    // -32767.
    point.number = unique ? i + 1 : (i % 65535) - 32767;
    // Rounding comes before both storing and printing, so the expected double is the one the
    // line's text stands for.
    point.north = std::round((1890000 + offset(random)) * 1000) / 1000;
    point.east = std::round((6500000 + offset(random)) * 1e6) / 1e6;
    // Every fiftieth elevation is exactly 0. Otherwise 1234.567 becomes 1234.57 and then 123.457,
    // so three decimals occur.
    point.elevation = i % 50 == 0 ? 0 : std::round(offset(random) * 100) / 100 / 10;
    // "EP,NEW" goes into its line unquoted, so the comparison holds only if the description is
    // read as the whole rest of the line.
    point.description = descriptions[i % std::size(descriptions)];
    lines += std::to_string(point.number) + "," + Shortest(point.north) + "," +
             Shortest(point.east) + "," + Shortest(point.elevation) + "," + point.description +
             "\r\n";
    points.push_back(point);
  }
  tarnel_test::WriteFileBytes("big.txt", lines);
  return points;
}

void ExpectSame(const std::vector<Generated>& points, const pointexport_test::ReadLayer& read) {
  // A wrong count leaves this function at once, which keeps the indexing below within
  // read.features.
  ASSERT_EQ(points.size(), read.features.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& values = read.features[i].values;
    if (values[0] != std::to_string(points[i].number) || values[1] != Shortest(points[i].north) ||
        values[2] != Shortest(points[i].east) || values[3] != Shortest(points[i].elevation) ||
        values[4] != points[i].description) {
      // Stops at the first difference, so a fault common to all points does not print thousands of
      // messages.
      FAIL() << "feature " << i << ": " << values[0] << "," << values[1] << "," << values[2] << ","
             << values[3] << "," << values[4];
    }
  }
}

TEST(RoundTripTest, GeneratedPointsReadBackFromGeoPackageAndCsv) {
  tarnel_test::TempDir dir;
  // 180000 points run through the 65535 numbers more than twice, so numbers repeat and only the
  // order identifies a point.
  const std::vector<Generated> points = Generate(180000, false);
  for (const char* output : {"big.gpkg", "big.csv"}) {
    SCOPED_TRACE(output);
    const auto run = RunPointexport({"big.txt", output});
    ASSERT_EQ(0, run.status) << run.err;
    // The flag matters for the CSV alone: with types detected, its reals are parsed to doubles and
    // rewritten in the form Shortest gives.
    ExpectSame(points, pointexport_test::ReadWithGdal(output, true));
  }
}

struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

std::string SqlAnswer(GDALDataset& dataset, const char* sql) {
  OGRLayer* result = dataset.ExecuteSQL(sql, nullptr, "SQLITE");
  if (result == nullptr) return "no answer";
  OGRFeature* row = result->GetNextFeature();
  std::string answer = row != nullptr ? row->GetFieldAsString(0) : "no row";
  // The answer is already copied; the row goes before the result set, whose layer defines it.
  OGRFeature::DestroyFeature(row);
  dataset.ReleaseResultSet(result);
  return answer;
}

// The fids that GDAL's spatial filter finds through the index, and those a search of every point
// finds, in windows that hold some points, one and none.
void ExpectIndexFindsWhatEveryPointHolds(OGRLayer& layer, const std::vector<Generated>& points) {
  const struct {
    double minEast, minNorth, maxEast, maxNorth;
  } windows[] = {{6500000, 1890000, 6502500, 1892500},
                 {6501000.25, 1891000.5, 6501400, 1891600},
                 {points[7].east, points[7].north, points[7].east, points[7].north},
                 {0, 0, 10, 10}};
  for (const auto& window : windows) {
    std::set<GIntBig> indexed, searched;
    layer.SetSpatialFilterRect(window.minEast, window.minNorth, window.maxEast, window.maxNorth);
    layer.ResetReading();
    while (OGRFeature* feature = layer.GetNextFeature()) {
      indexed.insert(feature->GetFID());
      OGRFeature::DestroyFeature(feature);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Generated& p = points[i];
      // The bounds are inclusive, as the third window is a rectangle of no size lying exactly on
      // points[7].
      if (p.east >= window.minEast && p.east <= window.maxEast && p.north >= window.minNorth &&
          p.north <= window.maxNorth) {
        searched.insert(static_cast<GIntBig>(i) + 1);  // the fids count the points from 1
      }
    }
    // The R*Tree holds 32-bit floats, which near 6500000 are 0.5 apart, so the sets agree only if
    // the exact coordinates are tested after the index is searched.
    EXPECT_EQ(searched, indexed) << window.minEast << " " << window.minNorth;
  }
  layer.SetSpatialFilter(nullptr);
}

// The index built beside the GeoPackage is whole and sound by SQLite's own checks, finds what a
// search of every point finds, and stays so when a point is added later (GDAL's triggers).
TEST(RoundTripTest, GeoPackageIndexIsSoundAndFindsWhatEveryPointHolds) {
  tarnel_test::TempDir dir;
  std::vector<Generated> points = Generate(5000, false);
  ASSERT_EQ(0, RunPointexport({"big.txt", "big.gpkg"}).status);
  GDALAllRegister();
  // Opened for update because a feature is added below. Declared after dir, the dataset is closed
  // before the directory object is destroyed.
  Dataset dataset(GDALDataset::Open("big.gpkg", GDAL_OF_VECTOR | GDAL_OF_UPDATE));
  ASSERT_NE(nullptr, dataset);
  EXPECT_EQ("ok", SqlAnswer(*dataset, "SELECT rtreecheck('rtree_points_geom')"));
  EXPECT_EQ("ok", SqlAnswer(*dataset, "PRAGMA integrity_check"));
  EXPECT_EQ("5000", SqlAnswer(*dataset, "SELECT count(*) FROM rtree_points_geom"));
  OGRLayer* layer = dataset->GetLayerByName("points");
  ASSERT_NE(nullptr, layer);
  // Without this check, a filter that scanned the whole layer would pass the comparison below
  // without using the index.
  EXPECT_TRUE(layer->TestCapability(OLCFastSpatialFilter));
  ExpectIndexFindsWhatEveryPointHolds(*layer, points);

  OGRFeature added(layer->GetLayerDefn());
  // The feature takes ownership of the point. OGR's order is x, y, so easting comes first, while
  // Generated starts with northing.
  added.SetGeometryDirectly(new OGRPoint(6501200, 1891300, 10));
  ASSERT_EQ(OGRERR_NONE, layer->CreateFeature(&added));
  // Appended at index 5000, the point is expected under fid 5001. It lies inside the first two
  // windows, so both must now find it.
  points.push_back({0, 1891300, 6501200, 10, ""});
  EXPECT_EQ("ok", SqlAnswer(*dataset, "SELECT rtreecheck('rtree_points_geom')"));
  ExpectIndexFindsWhatEveryPointHolds(*layer, points);
}

TEST(RoundTripTest, NamedPointsReadBackFromLandXml) {
  tarnel_test::TempDir dir;
  // Unique numbers, here 1 to 32000, give each point a name of its own.
  const std::vector<Generated> points = Generate(32000, true);
  ASSERT_EQ(0, RunPointexport({"big.txt", "big.xml"}).status);
  const auto read = pointexport_test::ReadLandXml("big.xml");
  ASSERT_EQ(points.size(), read.points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The position text is northing, easting, elevation with single spaces, the reverse of the x,
    // y order in the GeoPackage's geometry.
    const std::string position = Shortest(points[i].north) + " " + Shortest(points[i].east) + " " +
                                 Shortest(points[i].elevation);
    if (read.points[i].name != std::to_string(points[i].number) ||
        read.points[i].desc != points[i].description || read.points[i].position != position) {
      FAIL() << "point " << i << ": " << read.points[i].name << " " << read.points[i].position;
    }
  }
}

}  // namespace
