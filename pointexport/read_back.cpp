// Reading back uses the libraries' public APIs only, not pointexport's own code.
#include "pointexport/read_back.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <ogrsf_frmts.h>

#include <charconv>
#include <memory>
#include <sstream>

#include "pointexport/pointexport.h"

namespace pointexport_test {

// Turns a conversion into plain values a test can compare: the exit status and both streams of an
// in-process run, and the contents of an output file as strings and doubles. The two readers are
// independent of each other, one going through GDAL's layers, the other walking libxml2's tree.
// When a file cannot be opened they record a test failure and still return, with an empty result,
// so callers check sizes before indexing.
RunResult RunPointexport(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  RunResult result;
  result.status = pointexport::Run(arguments, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

ReadLayer ReadWithGdal(const std::filesystem::path& file, bool autodetectCsvTypes) {
  GDALAllRegister();
  ReadLayer read;
  const char* csvOptions[] = {"AUTODETECT_TYPE=YES", nullptr};
  std::unique_ptr<GDALDataset> dataset(GDALDataset::Open(
      file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
      autodetectCsvTypes && file.extension() == ".csv" ? csvOptions : nullptr, nullptr));
  // ADD_FAILURE marks the test failed without leaving it, since gtest's fatal assertions cannot be
  // used in a function that returns a value.
  if (!dataset) {
    ADD_FAILURE() << "GDAL cannot open " << file;
    return read;
  }
  for (OGRLayer* layer : dataset->GetLayers()) read.layerNames.push_back(layer->GetName());
  OGRLayer* layer = dataset->GetLayerByName("points");
  // A CSV's layer is named after its file, big.csv giving "big", so a lone layer is accepted under
  // any name.
  if (layer == nullptr && dataset->GetLayerCount() == 1) layer = dataset->GetLayer(0);
  if (layer == nullptr) {
    ADD_FAILURE() << file << " has no layer points";
    return read;
  }
  OGRFeatureDefn* definition = layer->GetLayerDefn();
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    OGRFieldDefn* field = definition->GetFieldDefn(i);
    read.columns.push_back({field->GetNameRef(), OGRFieldDefn::GetFieldTypeName(field->GetType())});
  }
  if (definition->GetGeomFieldCount() > 0) {
    read.geometryType = OGRGeometryTypeToName(definition->GetGeomType());
  }
  // Name and code are copied because the reference belongs to the dataset, which closes when this
  // function returns.
  if (const OGRSpatialReference* srs = layer->GetSpatialRef()) {
    read.srsName = srs->GetName() != nullptr ? srs->GetName() : "";
    if (const char* code = srs->GetAuthorityCode(nullptr)) read.authorityCode = code;
  }
  for (auto& feature : *layer) {
    ReadFeature row;
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
      // Reals as the shortest text of the double itself: GDAL's own text has 15 digits.
      if (definition->GetFieldDefn(i)->GetType() == OFTReal && feature->IsFieldSetAndNotNull(i)) {
        // The shortest text of a double takes at most 24 characters, so 32 suffice. to_chars
        // writes no terminator; its ptr marks the end.
        char text[32];
        const double value = feature->GetFieldAsDouble(i);
        row.values.emplace_back(text, std::to_chars(text, text + sizeof text, value).ptr);
      } else {
        // A null Real also comes here and gives an empty string, so each row keeps one value per
        // column.
        row.values.push_back(feature->GetFieldAsString(i));
      }
    }
    if (const OGRGeometry* geometry = feature->GetGeometryRef()) {
      const OGRPoint* point = geometry->toPoint();
      // getZ gives 0 for a 2D point, so hasZ tells a missing height from a height of zero.
      row.x = point->getX();
      row.y = point->getY();
      row.z = point->getZ();
      row.hasZ = point->Is3D();
    }
    read.features.push_back(std::move(row));
  }
  return read;
}

namespace {

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  // xmlGetProp returns an allocated copy, or null for a missing attribute, which therefore reads
  // the same as an empty one.
  xmlFree(value);
  return text;
}

std::string Name(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

}  // namespace

LandXml ReadLandXml(const std::filesystem::path& file) {
  LandXml read;
  // The deleter frees the whole tree on each return, so everything kept in read must be a copy.
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(
      xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE), xmlFreeDoc);
  if (!document) {
    ADD_FAILURE() << "libxml2 cannot parse " << file;
    return read;
  }
  xmlNode* root = xmlDocGetRootElement(document.get());
  EXPECT_EQ("LandXML", Name(root));
  read.version = Attribute(root, "version");
  read.dateAndTime = !Attribute(root, "date").empty() && !Attribute(root, "time").empty();
  for (xmlNode* child = root->children; child != nullptr; child = child->next) {
    // Whitespace between elements is in the tree as text nodes.
    if (child->type != XML_ELEMENT_NODE) continue;
    if (Name(child) == "Units") {
      for (xmlNode* unit = child->children; unit != nullptr; unit = unit->next) {
        // The attribute is taken whatever the element under Units is called; of several, the last
        // one's value stands.
        if (unit->type == XML_ELEMENT_NODE) read.linearUnit = Attribute(unit, "linearUnit");
      }
    } else if (Name(child) == "CoordinateSystem") {
      read.epsgCode = Attribute(child, "epsgCode");
    } else if (Name(child) == "CgPoints") {
      for (xmlNode* point = child->children; point != nullptr; point = point->next) {
        if (point->type != XML_ELEMENT_NODE) continue;
        xmlChar* text = xmlNodeGetContent(point);
        read.points.push_back({Attribute(point, "name"), Attribute(point, "code"),
                               Attribute(point, "desc"), reinterpret_cast<const char*>(text)});
        xmlFree(text);
      }
    }
  }
  return read;
}

}  // namespace pointexport_test
