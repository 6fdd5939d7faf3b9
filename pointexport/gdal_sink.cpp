// The only file that includes GDAL. Features go through the per-feature API with one feature
// and one point reused, in one transaction where the driver has them. A GeoPackage's spatial
// index is built beside it on a second thread (side_rtree.h) and copied in at the end: GDAL
// would build it at close, after the features, inserting each point into SQLite's R*Tree.
#include "pointexport/gdal_sink.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <mutex>

#include "pointexport/number_text.h"
#include "pointexport/side_rtree.h"
#include "pointexport/style.h"
#include "textio/error.h"

namespace pointexport {
namespace {

constexpr std::size_t kShapefileText = 254;  // bytes in a dBASE character field

// One flag for the process: the fork server sets it before its first fork, so that no child
// registers the drivers again.
std::once_flag driversRegistered;

// GDAL's messages for this thread: failures kept for the report, warnings passed on.
class GdalMessages {
 public:
  explicit GdalMessages(std::ostream& warnings) : warnings_(warnings) {
    CPLPushErrorHandlerEx(Handle, this);
  }
  ~GdalMessages() { CPLPopErrorHandler(); }
  GdalMessages(const GdalMessages&) = delete;
  GdalMessages& operator=(const GdalMessages&) = delete;
  bool Failed() const { return !last_.empty(); }
  int Failures() const { return failures_; }
  [[noreturn]] void Fail(const std::string& what) const {
    textio::Fail(what + (last_.empty() ? "" : ": " + last_));
  }

 private:
  static void CPL_STDCALL Handle(CPLErr level, CPLErrorNum, const char* message) {
    auto* self = static_cast<GdalMessages*>(CPLGetErrorHandlerUserData());
    if (level >= CE_Failure) {
      self->last_ = message != nullptr && *message != '\0' ? message : "failed";
      ++self->failures_;
    } else if (level == CE_Warning) {
      self->warnings_ << "pointexport: warning: GDAL: " << message << "\n";
    }
  }
  std::ostream& warnings_;
  std::string last_;
  int failures_ = 0;
};

// A setting of GDAL's for this thread only, as it was once the sink is gone.
class ThreadSetting {
 public:
  ThreadSetting(const char* key, const char* value) : key_(key) {
    if (const char* old = CPLGetThreadLocalConfigOption(key, nullptr)) old_ = old;
    CPLSetThreadLocalConfigOption(key, value);
  }
  ~ThreadSetting() { CPLSetThreadLocalConfigOption(key_, old_.empty() ? nullptr : old_.c_str()); }
  ThreadSetting(const ThreadSetting&) = delete;
  ThreadSetting& operator=(const ThreadSetting&) = delete;

 private:
  const char* key_;
  std::string old_;
};

struct Options {
  CPLStringList dataset;
  CPLStringList layer;
};

Options DriverOptions(Format format, const SinkSettings& settings) {
  Options options;
  switch (format) {
    case Format::kGeoJson:
      if (settings.crs) {
        options.layer.SetNameValue("RFC7946", "YES");
        options.layer.SetNameValue("COORDINATE_PRECISION", "9");
      } else {
        options.layer.SetNameValue("SIGNIFICANT_FIGURES", "17");
      }
      options.layer.SetNameValue("WRITE_NAME", "YES");
      break;
    case Format::kShapefile:
      options.layer.SetNameValue("ENCODING", "UTF-8");
      break;
    case Format::kCsv:
      // The numbers go as the shortest texts that read back as the same values.
      options.layer.SetNameValue("STRING_QUOTING", "IF_NEEDED");
      break;
    case Format::kKml:
      // Each placemark named by its point number and described by its description.
      options.dataset.SetNameValue("NameField", "point");
      options.dataset.SetNameValue("DescriptionField", "descr");
      break;
    case Format::kGeoPackage:
      // Made empty by GDAL once the layer is, and filled from the tree built beside it.
      options.layer.SetNameValue("SPATIAL_INDEX", "NO");
      break;
    case Format::kFlatGeobuf:
      // GDAL builds the index from every feature held in memory, about 300 bytes each: without
      // it the points stream, and stand in file order.
      options.layer.SetNameValue("SPATIAL_INDEX", "NO");
      break;
    default:
      break;
  }
  return options;
}

// The shortest plain decimal that reads back as the value: 512.25 stays 512.25, 100000 is not
// 1e+05.
const char* NumberText(double value, char (&text)[kNumberTextRoom + 1]) {
  *WriteNumberText(value, text) = '\0';
  return text;
}

class GdalSink final : public PointSink {
 public:
  GdalSink(Format format, const SinkSettings& settings, std::ostream& warnings);
  ~GdalSink() override;
  void Add(const Feature& feature) override;
  void Finish(const std::set<std::string>& layers) override;

 private:
  void CreateLayer(char** options);  // the layer's options, as GDAL takes them
  void StartIndex();
  void FinishIndex();
  void Sql(const std::string& sql);
  std::string SqlValue(const std::string& sql);
  void AddStyle(const std::set<std::string>& layers);
  Format format_;
  SinkSettings settings_;
  GdalMessages messages_;
  ThreadSetting synchronous_{"OGR_SQLITE_SYNCHRONOUS", "OFF"};
  // Written under a temporary name: a failed run throws the file away, so no journal is needed.
  ThreadSetting journal_{"OGR_SQLITE_JOURNAL", "OFF"};
  GDALDataset* dataset_ = nullptr;
  OGRLayer* layer_ = nullptr;
  std::unique_ptr<OGRFeature> feature_;
  std::unique_ptr<SideRtree> rtree_;  // a GeoPackage's spatial index, built beside it
  std::string rtreeTable_;            // the index's table in the GeoPackage, as GDAL names it
  std::string rtreeTrigger_;          // GDAL's trigger that indexes an inserted feature
  OGRPoint* point_ = nullptr;
  bool transaction_ = false;
  bool textNumbers_ = false;  // CSV: numbers as texts, every digit kept
  double heightScale_ = 1;    // to metres, where the output is in WGS 84
  int fields_[7] = {};        // point, northing, easting, elevation, descr, code, layer
};

GdalSink::GdalSink(Format format, const SinkSettings& settings, std::ostream& warnings)
    : format_(format), settings_(settings), messages_(warnings) {
  RegisterGdalDrivers();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(FormatName(format));
  if (driver == nullptr) textio::Fail(std::string("GDAL has no driver ") + FormatName(format));
  Options options = DriverOptions(format, settings);
  dataset_ = driver->Create(settings.path.c_str(), 0, 0, 0, GDT_Unknown, options.dataset.List());
  if (dataset_ == nullptr) messages_.Fail("cannot create " + settings.path);
  textNumbers_ = format == Format::kCsv;
  const bool wgs84 = settings.crs && (format == Format::kGeoJson || format == Format::kKml);
  if (wgs84) heightScale_ = settings.crs->metresPerUnit;
  CreateLayer(options.layer.List());
  if (format == Format::kGeoPackage) StartIndex();
  transaction_ = dataset_->StartTransaction() == OGRERR_NONE;
}

GdalSink::~GdalSink() {
  feature_.reset();
  rtree_.reset();
  if (dataset_ != nullptr) GDALClose(dataset_);  // unfinished: the caller removes the file
}

void GdalSink::CreateLayer(char** options) {
  OGRSpatialReference system;
  OGRSpatialReference* reference = nullptr;
  if (settings_.crs) {
    // Parsed again: CheckGdalTakes kept nothing, as the flow holds no GDAL type.
    if (system.SetFromUserInput(settings_.crs->definition.c_str()) != OGRERR_NONE) {
      messages_.Fail("GDAL does not take the coordinate system " + settings_.crs->definition);
    }
    reference = &system;
  } else if (format_ == Format::kGeoPackage) {
    // GDAL's GeoPackage writes srs_id -1 for this system, 0 (undefined geographic) for none.
    system.SetLocalCS("Undefined cartesian SRS");
    reference = &system;
  }
  system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  layer_ = dataset_->CreateLayer("points", reference, wkbPoint25D, options);
  if (layer_ == nullptr) messages_.Fail("cannot create the layer points");
  const OGRFieldType real = textNumbers_ ? OFTString : OFTReal;
  const struct {
    const char* name;
    OGRFieldType type;
  } columns[] = {{"point", OFTInteger}, {"northing", real},   {"easting", real},
                 {"elevation", real},   {"descr", OFTString}, {"code", OFTString},
                 {"layer", OFTString}};
  for (const auto& column : columns) {
    OGRFieldDefn field(column.name, column.type);
    if (format_ == Format::kShapefile && column.type == OFTString) field.SetWidth(kShapefileText);
    if (layer_->CreateField(&field) != OGRERR_NONE) {
      messages_.Fail(std::string("cannot create the column ") + column.name);
    }
  }
  // Some drivers hold columns of their own (KML its Name and Description): found by name.
  OGRFeatureDefn* definition = layer_->GetLayerDefn();
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    fields_[i] = definition->GetFieldIndex(columns[i].name);
  }
  feature_ = std::make_unique<OGRFeature>(definition);
  // A CSV file holds the coordinates in its columns only: no geometry.
  if (definition->GetGeomFieldCount() > 0) {
    feature_->SetGeometryDirectly(new OGRPoint(0, 0, 0));
    point_ = feature_->GetGeometryRef()->toPoint();
  }
}

void GdalSink::Add(const Feature& feature) {
  if (format_ == Format::kShapefile) {
    for (const std::string* text : {&feature.description, &feature.code, &feature.layer}) {
      if (text->size() > kShapefileText) {
        textio::Fail(settings_.inputName + ":" + std::to_string(feature.line) +
                     ": a description of " + std::to_string(text->size()) +
                     " bytes; a Shapefile holds at most 254");
      }
    }
  }
  feature_->SetFID(OGRNullFID);
  feature_->SetField(fields_[0], feature.number);
  if (textNumbers_) {
    char text[kNumberTextRoom + 1];
    feature_->SetField(fields_[1], NumberText(feature.north, text));
    feature_->SetField(fields_[2], NumberText(feature.east, text));
    feature_->SetField(fields_[3], NumberText(feature.elevation, text));
  } else {
    feature_->SetField(fields_[1], feature.north);
    feature_->SetField(fields_[2], feature.east);
    feature_->SetField(fields_[3], feature.elevation);
  }
  feature_->SetField(fields_[4], feature.description.c_str());
  feature_->SetField(fields_[5], feature.code.c_str());
  feature_->SetField(fields_[6], feature.layer.c_str());
  if (point_ != nullptr) {
    point_->setX(feature.east);
    point_->setY(feature.north);
    point_->setZ(feature.elevation * heightScale_);
  }
  if (layer_->CreateFeature(feature_.get()) != OGRERR_NONE) {
    messages_.Fail(settings_.inputName + ":" + std::to_string(feature.line) +
                   ": cannot write the point");
  }
  if (rtree_) rtree_->Add(feature_->GetFID(), feature.east, feature.north);
}

// A statement on the GeoPackage's own connection (GDAL's SQLite dialect), in its transaction.
void GdalSink::Sql(const std::string& sql) {
  const int failures = messages_.Failures();
  if (OGRLayer* result = dataset_->ExecuteSQL(sql.c_str(), nullptr, "SQLITE")) {
    dataset_->ReleaseResultSet(result);
  }
  if (messages_.Failures() != failures) messages_.Fail("cannot write " + settings_.path);
}

std::string GdalSink::SqlValue(const std::string& sql) {
  const int failures = messages_.Failures();
  std::string value;
  if (OGRLayer* result = dataset_->ExecuteSQL(sql.c_str(), nullptr, "SQLITE")) {
    if (OGRFeature* row = result->GetNextFeature()) {
      value = row->GetFieldAsString(0);
      OGRFeature::DestroyFeature(row);
    }
    dataset_->ReleaseResultSet(result);
  }
  if (messages_.Failures() != failures || value.empty()) {
    messages_.Fail("cannot write " + settings_.path);
  }
  return value;
}

// GDAL makes the empty index, with its table, its triggers that keep it valid through later
// edits, and its row in gpkg_extensions. Only the trigger that indexes each inserted feature is
// set aside while the points go in (the tree beside takes them), and put back as GDAL wrote it.
void GdalSink::StartIndex() {
  const std::string table = layer_->GetName();
  const std::string geometry = layer_->GetGeometryColumn();
  rtreeTable_ = "rtree_" + table + "_" + geometry;
  Sql("SELECT CreateSpatialIndex(" + SqlText(table) + ", " + SqlText(geometry) + ")");
  const std::string trigger = rtreeTable_ + "_insert";
  rtreeTrigger_ = SqlValue("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = " +
                           SqlText(trigger));
  Sql("DROP TRIGGER " + SqlName(trigger));
  const int pageSize = std::stoi(SqlValue("PRAGMA page_size"));
  const std::string side = settings_.path + "-rtree";
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(side, error))) {
    textio::Fail("cannot build the spatial index: " + side + " already exists");
  }
  rtree_ = std::make_unique<SideRtree>(side, pageSize);
}

// After the features: the tree's tables copied in (a plain copy of rows), in one transaction with
// the trigger put back. A database is attached outside a transaction only.
void GdalSink::FinishIndex() {
  rtree_->Finish();
  const std::string schema = "pointexport_rtree";
  Sql("ATTACH DATABASE " + SqlText(rtree_->Path()) + " AS " + schema);
  if (dataset_->StartTransaction() != OGRERR_NONE) messages_.Fail("cannot write " + settings_.path);
  for (const std::string& copy : SideRtree::CopySql(schema, rtreeTable_)) Sql(copy);
  Sql(rtreeTrigger_);
  if (dataset_->CommitTransaction() != OGRERR_NONE)
    messages_.Fail("cannot write " + settings_.path);
  Sql("DETACH DATABASE " + schema);
  rtree_.reset();
}

void GdalSink::AddStyle(const std::set<std::string>& layers) {
  const Style style = PointStyle(layers);
  // The table QGIS writes and looks for, made as QGIS makes it: a table of the GeoPackage.
  CPLStringList options;
  options.SetNameValue("FID", "id");
  options.SetNameValue("DESCRIPTION", "the default look of the points");
  OGRLayer* styles = dataset_->CreateLayer("layer_styles", nullptr, wkbNone, options.List());
  if (styles == nullptr) messages_.Fail("cannot create the table layer_styles");
  const struct {
    const char* name;
    OGRFieldType type;
    OGRFieldSubType subtype;
    const char* defaultValue;  // or none
  } columns[] = {{"f_table_catalog", OFTString, OFSTNone, nullptr},
                 {"f_table_schema", OFTString, OFSTNone, nullptr},
                 {"f_table_name", OFTString, OFSTNone, nullptr},
                 {"f_geometry_column", OFTString, OFSTNone, nullptr},
                 {"styleName", OFTString, OFSTNone, nullptr},
                 {"styleQML", OFTString, OFSTNone, nullptr},
                 {"styleSLD", OFTString, OFSTNone, nullptr},
                 {"useAsDefault", OFTInteger, OFSTBoolean, nullptr},
                 {"description", OFTString, OFSTNone, nullptr},
                 {"owner", OFTString, OFSTNone, nullptr},
                 {"ui", OFTString, OFSTNone, nullptr},
                 {"update_time", OFTDateTime, OFSTNone, "CURRENT_TIMESTAMP"}};
  for (const auto& column : columns) {
    OGRFieldDefn field(column.name, column.type);
    field.SetSubType(column.subtype);
    if (column.defaultValue != nullptr) field.SetDefault(column.defaultValue);
    if (styles->CreateField(&field) != OGRERR_NONE) messages_.Fail("cannot create layer_styles");
  }
  OGRFeature row(styles->GetLayerDefn());
  row.SetField("f_table_catalog", "");
  row.SetField("f_table_schema", "");
  row.SetField("f_table_name", "points");
  row.SetField("f_geometry_column", layer_->GetGeometryColumn());
  row.SetField("styleName", "points");
  row.SetField("styleQML", style.qml.c_str());
  row.SetField("styleSLD", style.sld.c_str());
  row.SetField("useAsDefault", 1);
  row.SetField("description", "points by layer, labelled by point number");
  row.SetField("owner", "");
  if (styles->CreateFeature(&row) != OGRERR_NONE) messages_.Fail("cannot write the style");
}

void GdalSink::Finish(const std::set<std::string>& layers) {
  if (transaction_ && dataset_->CommitTransaction() != OGRERR_NONE) {
    messages_.Fail("cannot write " + settings_.path);
  }
  transaction_ = false;
  if (rtree_) FinishIndex();
  if (format_ == Format::kGeoPackage) AddStyle(layers);
  feature_.reset();
  GDALDataset* dataset = dataset_;
  dataset_ = nullptr;
  // Closing writes what the drivers keep to the end: the spatial index, a Shapefile's header.
  GDALClose(dataset);
  if (messages_.Failed()) messages_.Fail("cannot write " + settings_.path);
}

}  // namespace

void RegisterGdalDrivers() {
  std::call_once(driversRegistered, [] { GDALAllRegister(); });
}

void CheckGdalTakes(const Crs& crs) {
  OGRSpatialReference system;
  if (system.SetFromUserInput(crs.definition.c_str()) != OGRERR_NONE) {
    textio::Fail("--crs " + crs.definition + ": GDAL does not take it as a coordinate system");
  }
}

std::unique_ptr<PointSink> MakeGdalSink(Format format, const SinkSettings& settings,
                                        std::ostream& warnings) {
  return std::make_unique<GdalSink>(format, settings, warnings);
}

}  // namespace pointexport
