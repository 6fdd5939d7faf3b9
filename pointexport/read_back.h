// Test helpers: pointexport run in-process, and what it wrote read back by GDAL and libxml2.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pointexport_test {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};
RunResult RunPointexport(const std::vector<std::string>& arguments);

struct Column {
  std::string name;
  std::string type;  // GDAL's type name: Integer, Real, String
};

// A feature as GDAL reads it back: every column as text, and the geometry.
struct ReadFeature {
  std::vector<std::string> values;  // in the columns' order
  double x = 0, y = 0, z = 0;
  bool hasZ = false;
};

struct ReadLayer {
  std::vector<std::string> layerNames;  // every layer in the file
  std::vector<Column> columns;
  std::vector<ReadFeature> features;
  std::string geometryType;   // "3D Point", or empty
  std::string srsName;        // empty: none
  std::string authorityCode;  // "2229", or empty
};

// The layer "points" (or the only layer) of a file, by GDAL; fails the test when it cannot.
ReadLayer ReadWithGdal(const std::filesystem::path& file, bool autodetectCsvTypes = false);

// The CgPoints of a LandXML file: name, code, desc and the position text of each.
struct CgPoint {
  std::string name, code, desc, position;
};
struct LandXml {
  std::string version, linearUnit, epsgCode;
  bool dateAndTime = false;
  std::vector<CgPoint> points;
};
LandXml ReadLandXml(const std::filesystem::path& file);

}  // namespace pointexport_test
