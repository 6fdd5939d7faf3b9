// The LandXML writer: libxml2's text writer over the staged OUTPUT's own buffered writer, so
// that a failed write is seen and reported, never lost in the library's clean-up.
#include "pointexport/landxml_sink.h"

#include <libxml/xmlwriter.h>

#include <array>
#include <charconv>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "pointexport/number_text.h"
#include "textio/error.h"

namespace pointexport {
namespace {

constexpr const char* kNamespace = "http://www.landxml.org/schema/LandXML-1.2";
constexpr const char* kSchema =
    "http://www.landxml.org/schema/LandXML-1.2 "
    "http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd";

struct UnitNames {
  const char* element;
  const char* linear;
  const char* area;
  const char* volume;
  const char* temperature;
  const char* pressure;
};

UnitNames NamesOf(LinearUnit unit) {
  switch (unit) {
    case LinearUnit::kMetre:
      return {"Metric", "meter", "squareMeter", "cubicMeter", "celsius", "milliBars"};
    case LinearUnit::kFoot:
      return {"Imperial", "foot", "squareFoot", "cubicFeet", "fahrenheit", "inHG"};
    default:
      return {"Imperial", "USSurveyFoot", "squareFoot", "cubicFeet", "fahrenheit", "inHG"};
  }
}

// Appends the point's text, "northing easting elevation", each the shortest plain decimal that
// reads back as the value: digits, signs and points, which XML holds as they are.
void AppendPosition(const Feature& feature, std::string& out) {
  char text[3 * kNumberTextRoom];
  char* end = text;
  for (const double value : {feature.north, feature.east, feature.elevation}) {
    if (end != text) *end++ = ' ';
    end = WriteNumberText(value, end);
  }
  out.append(text, end);
}

class LandXmlSink final : public PointSink {
 public:
  LandXmlSink(const SinkSettings& settings, textio::StagedFile& file);
  ~LandXmlSink() override;
  void Add(const Feature& feature) override;
  void Finish(const std::set<std::string>& layers) override;

 private:
  static int WriteBytes(void* self, const char* bytes, int size);
  static int CloseFile(void*) { return 0; }  // closed by the commit, which sees its failure
  void Check(int result) const;
  void Attribute(const char* name, const std::string& value);
  void Header();
  void AppendAttributeText(const std::string& text);
  SinkSettings settings_;
  textio::StagedFile& file_;
  std::optional<textio::RuntimeError> writeError_;  // from the writer, which cannot pass it on
  xmlTextWriterPtr writer_ = nullptr;
  std::string element_;             // one CgPoint's text, reused
  xmlBufferPtr escaped_ = nullptr;  // a text that needs escaping, escaped
  bool points_ = false;             // a CgPoint written
  // Tells the serializer the output is UTF-8, as the writer's own document does: other
  // characters pass as they are, not as character references.
  xmlDocPtr document_ = nullptr;
  std::vector<std::int64_t> lineOf_;  // by point number + 32768: the line that named it, or 0
};

LandXmlSink::LandXmlSink(const SinkSettings& settings, textio::StagedFile& file)
    : settings_(settings), file_(file), lineOf_(std::size_t{1} << 16, 0) {
  xmlOutputBufferPtr output = xmlOutputBufferCreateIO(WriteBytes, CloseFile, this, nullptr);
  if (output == nullptr || (writer_ = xmlNewTextWriter(output)) == nullptr ||
      (escaped_ = xmlBufferCreate()) == nullptr ||
      (document_ = xmlNewDoc(BAD_CAST "1.0")) == nullptr ||
      (document_->encoding = xmlStrdup(BAD_CAST "UTF-8")) == nullptr) {
    throw std::bad_alloc();
  }
  xmlTextWriterSetIndent(writer_, 1);
  xmlTextWriterSetIndentString(writer_, BAD_CAST "  ");
  Header();
}

LandXmlSink::~LandXmlSink() {
  if (writer_ != nullptr) xmlFreeTextWriter(writer_);
  if (escaped_ != nullptr) xmlBufferFree(escaped_);
  if (document_ != nullptr) xmlFreeDoc(document_);
}

int LandXmlSink::WriteBytes(void* self, const char* bytes, int size) {
  auto* sink = static_cast<LandXmlSink*>(self);
  try {
    sink->file_.Write(std::string_view(bytes, static_cast<std::size_t>(size)));
  } catch (const textio::RuntimeError& error) {
    sink->writeError_ = error;  // thrown on once libxml2 has returned
    return -1;
  }
  return size;
}

void LandXmlSink::Check(int result) const {
  if (result >= 0) return;
  if (writeError_) throw *writeError_;
  throw std::bad_alloc();  // the writer fails otherwise only when it cannot allocate
}

void LandXmlSink::Attribute(const char* name, const std::string& value) {
  Check(xmlTextWriterWriteAttribute(writer_, BAD_CAST name, BAD_CAST value.c_str()));
}

void LandXmlSink::Header() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  Check(xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", nullptr));
  Check(xmlTextWriterStartElement(writer_, BAD_CAST "LandXML"));
  Attribute("xmlns", kNamespace);
  Attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  Attribute("xsi:schemaLocation", kSchema);
  Attribute("version", "1.2");
  Attribute("date", date);
  Attribute("time", time);
  Attribute("readOnly", "false");
  Attribute("language", "English");

  const UnitNames units = NamesOf(LandXmlUnit(settings_));
  Check(xmlTextWriterStartElement(writer_, BAD_CAST "Units"));
  Check(xmlTextWriterStartElement(writer_, BAD_CAST units.element));
  Attribute("areaUnit", units.area);
  Attribute("linearUnit", units.linear);
  Attribute("volumeUnit", units.volume);
  Attribute("temperatureUnit", units.temperature);
  Attribute("pressureUnit", units.pressure);
  Attribute("angularUnit", "decimal degrees");
  Attribute("directionUnit", "decimal degrees");
  Check(xmlTextWriterEndElement(writer_));
  Check(xmlTextWriterEndElement(writer_));

  if (settings_.crs) {
    Check(xmlTextWriterStartElement(writer_, BAD_CAST "CoordinateSystem"));
    Attribute("name", settings_.crs->name);
    if (settings_.crs->epsg) Attribute("epsgCode", std::to_string(*settings_.crs->epsg));
    Attribute("ogcWktCode", settings_.crs->wkt);
    Check(xmlTextWriterEndElement(writer_));
  }
  Check(xmlTextWriterStartElement(writer_, BAD_CAST "Application"));
  Attribute("name", "pointexport");
  Attribute("manufacturer", "Tarnel export tools");
  Attribute("version", TARNEL_VERSION);
  Check(xmlTextWriterEndElement(writer_));
  Check(xmlTextWriterStartElement(writer_, BAD_CAST "CgPoints"));
}

void LandXmlSink::Add(const Feature& feature) {
  // Made only for a refusal: most points are written without it.
  const auto where = [&] { return settings_.inputName + ":" + std::to_string(feature.line); };
  std::int64_t& first = lineOf_[static_cast<std::size_t>(feature.number + 32768)];
  if (first != 0) {
    textio::Fail(where() + ": point " + std::to_string(feature.number) + " again, first at " +
                 settings_.inputName + ":" + std::to_string(first) +
                 "; LandXML point names must be unique");
  }
  first = feature.line;
  for (const char byte : feature.description) {
    if (static_cast<unsigned char>(byte) < 0x20 && byte != '\t') {
      textio::Fail(where() + ": the description holds the control character " +
                   std::to_string(static_cast<unsigned char>(byte)) + ", which XML cannot hold");
    }
  }
  // One element in one call: the writer's per-call work was most of the run. Laid out as the
  // writer indents its elements. The name and the numbers are digits, which need no escape.
  element_.clear();
  char number[16];
  element_ += "\n    <CgPoint name=\"";
  element_.append(number, std::to_chars(number, number + sizeof number, feature.number).ptr);
  element_ += "\" code=\"";
  AppendAttributeText(feature.code);
  element_ += "\" desc=\"";
  AppendAttributeText(feature.description);
  element_ += "\">";
  AppendPosition(feature, element_);
  element_ += "</CgPoint>";
  Check(xmlTextWriterWriteRawLen(writer_, BAD_CAST element_.data(),
                                 static_cast<int>(element_.size())));
  points_ = true;
}

// Nearly every description holds nothing XML must escape, and goes as it is; any other is
// escaped by libxml2's own attribute serializer, as the writer's attributes are. No text is
// escaped here by hand.
void LandXmlSink::AppendAttributeText(const std::string& text) {
  if (NeedsNoEscape(text)) {
    element_ += text;
    return;
  }
  xmlBufferEmpty(escaped_);
  const std::size_t room = 8 * text.size() + 16;
  if (xmlBufferResize(escaped_, static_cast<unsigned>(room)) == 0) throw std::bad_alloc();
  xmlAttrSerializeTxtContent(escaped_, document_, nullptr, BAD_CAST text.c_str());
  // The buffer has room for the escaped text: it stays empty only when the serializer could
  // not allocate its own small state.
  if (!text.empty() && xmlBufferLength(escaped_) == 0) throw std::bad_alloc();
  element_.append(reinterpret_cast<const char*>(xmlBufferContent(escaped_)),
                  static_cast<std::size_t>(xmlBufferLength(escaped_)));
}

void LandXmlSink::Finish(const std::set<std::string>&) {
  if (points_) Check(xmlTextWriterWriteRaw(writer_, BAD_CAST "\n  "));  // before </CgPoints>
  Check(xmlTextWriterEndDocument(writer_));
  Check(xmlTextWriterFlush(writer_));
  xmlFreeTextWriter(std::exchange(writer_, nullptr));
}

}  // namespace

bool NeedsNoEscape(std::string_view text) {
  static constexpr auto kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (int code = 0; code < 0x20; ++code) escaped[code] = true;
    for (const char markup : {'<', '>', '&', '"'})
      escaped[static_cast<unsigned char>(markup)] = true;
    return escaped;
  }();
  for (const char byte : text) {
    if (kEscaped[static_cast<unsigned char>(byte)]) return false;
  }
  return true;
}

LinearUnit LandXmlUnit(const SinkSettings& settings) {
  if (!settings.crs) return settings.units;
  if (settings.crs->geographic) {
    textio::Fail("LandXML holds coordinates in feet or metres; the coordinate system " +
                 settings.crs->definition + " is in degrees");
  }
  if (settings.crs->unit == LinearUnit::kOther) {
    textio::Fail(
        "LandXML holds coordinates in feet, US survey feet or metres; the coordinate "
        "system " +
        settings.crs->definition + " is in " + settings.crs->unitName);
  }
  return settings.crs->unit;
}

std::unique_ptr<PointSink> MakeLandXmlSink(const SinkSettings& settings, textio::StagedFile& file) {
  return std::make_unique<LandXmlSink>(settings, file);
}

}  // namespace pointexport
