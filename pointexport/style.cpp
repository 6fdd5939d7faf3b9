// The QML holds what QGIS needs and lets it fill in the rest with its defaults; the SLD is the
// same look in the OGC's terms. Both written by libxml2, so every layer name is escaped.
#include "pointexport/style.h"

#include <libxml/xmlwriter.h>

#include <array>
#include <cstdio>
#include <memory>
#include <new>

namespace pointexport {
namespace {

// Distinct colours that read on white and on aerial photographs; layers beyond them repeat.
constexpr std::array<const char*, 12> kColours = {
    "31,120,180", "227,26,28",  "51,160,44",   "255,127,0",  "106,61,154", "177,89,40",
    "0,170,170",  "231,41,138", "102,102,102", "166,118,29", "27,158,119", "217,95,2"};

// Reads the three decimal parts and prints each as two hex digits: "31,120,180" becomes "#1f78b4".
// The eight bytes of text hold exactly the "#", six digits and the closing NUL, so each part has
// to stay within 0 to 255.
std::string Hex(const char* rgb) {
  int red = 0, green = 0, blue = 0;
  std::sscanf(rgb, "%d,%d,%d", &red, &green, &blue);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
  return text;
}

// An XML document built in memory; a failure of the writer is out of memory.
class Xml {
 public:
  // The writer is made only if the buffer was, so the one test of writer_ covers the failure of
  // either.
  Xml() : buffer_(xmlBufferCreate(), xmlBufferFree) {
    if (buffer_) writer_.reset(xmlNewTextWriterMemory(buffer_.get(), 0));
    if (!writer_) throw std::bad_alloc();
    xmlTextWriterSetIndent(writer_.get(), 1);
    xmlTextWriterSetIndentString(writer_.get(), BAD_CAST " ");
  }
  void Start() { Check(xmlTextWriterStartDocument(writer_.get(), nullptr, "UTF-8", nullptr)); }
  void Open(const char* element) {
    Check(xmlTextWriterStartElement(writer_.get(), BAD_CAST element));
  }
  void Close() { Check(xmlTextWriterEndElement(writer_.get())); }
  // Has to follow Open before the element gets text or a child; once its start tag is closed,
  // libxml2 refuses the attribute and Check throws.
  void Attribute(const char* name, const std::string& value) {
    Check(xmlTextWriterWriteAttribute(writer_.get(), BAD_CAST name, BAD_CAST value.c_str()));
  }
  void Text(const char* element, const std::string& value) {
    Check(xmlTextWriterWriteElement(writer_.get(), BAD_CAST element, BAD_CAST value.c_str()));
  }
  // Copies the text without escaping, so it is for fixed markup and values known to hold no
  // special characters, not for layer names.
  void Raw(const char* text) { Check(xmlTextWriterWriteRaw(writer_.get(), BAD_CAST text)); }
  // Ends the document, then frees the writer, which flushes what it still holds into the buffer;
  // only after that is the buffer complete to copy. The writer is gone afterwards, so this is the
  // last call on the object.
  std::string Finish() {
    Check(xmlTextWriterEndDocument(writer_.get()));
    writer_.reset();
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer_.get())));
  }

 private:
  // The writer calls return the number of bytes written, where 0 is a valid result, or -1 on
  // failure.
  static void Check(int result) {
    if (result < 0) throw std::bad_alloc();
  }
  // Declared before writer_ so that it is destroyed after it: freeing the writer can still flush
  // into this buffer.
  std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer_;
  std::unique_ptr<xmlTextWriter, void (*)(xmlTextWriterPtr)> writer_{nullptr, xmlFreeTextWriter};
};

void Property(Xml& xml, const char* key, const std::string& value) {
  xml.Open("prop");
  xml.Attribute("k", key);
  xml.Attribute("v", value);
  xml.Close();
}

// The name is the number by which a category refers to its symbol, and the colour gets an opaque
// alpha as its fourth part, as in "31,120,180,255".
void Marker(Xml& xml, const std::string& name, const char* colour) {
  xml.Open("symbol");
  xml.Attribute("type", "marker");
  xml.Attribute("name", name);
  xml.Attribute("alpha", "1");
  xml.Open("layer");
  xml.Attribute("class", "SimpleMarker");
  xml.Attribute("enabled", "1");
  Property(xml, "name", "circle");
  Property(xml, "color", std::string(colour) + ",255");
  Property(xml, "outline_color", "35,35,35,255");
  Property(xml, "outline_width", "0");
  Property(xml, "size", "2");
  Property(xml, "size_unit", "MM");
  xml.Close();
  xml.Close();
}

std::string Qml(const std::set<std::string>& layers) {
  Xml xml;
  xml.Start();
  // Must stand between the XML declaration and the root element.
  xml.Raw("<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n");
  xml.Open("qgis");
  xml.Attribute("version", "3.22.0");
  xml.Attribute("styleCategories", "Symbology|Labeling");
  xml.Attribute("labelsEnabled", "1");
  xml.Open("renderer-v2");
  xml.Attribute("type", "categorizedSymbol");
  xml.Attribute("attr", "layer");
  xml.Attribute("symbollevels", "0");
  xml.Open("categories");
  int index = 0;
  for (const std::string& layer : layers) {
    xml.Open("category");
    xml.Attribute("value", layer);
    xml.Attribute("symbol", std::to_string(index++));
    xml.Attribute("label", layer);
    xml.Attribute("render", "true");
    xml.Close();
  }
  xml.Close();
  xml.Open("symbols");
  // Numbering starts again from 0 so that symbol n belongs to the n-th category written above.
  index = 0;
  for (std::size_t i = 0; i < layers.size(); ++i, ++index) {
    // Only the colour repeats: a thirteenth layer has index 12, and 12 % 12 = 0 gives it the first
    // colour, but it keeps its own symbol "12".
    Marker(xml, std::to_string(index), kColours[i % kColours.size()]);
  }
  xml.Close();
  xml.Close();  // renderer-v2
  xml.Open("labeling");
  xml.Attribute("type", "simple");
  xml.Open("settings");
  xml.Open("text-style");
  xml.Attribute("fieldName", "point");
  xml.Attribute("isExpression", "0");
  xml.Attribute("fontSize", "8");
  xml.Attribute("fontSizeUnit", "Point");
  xml.Attribute("textColor", "0,0,0,255");
  xml.Close();
  xml.Open("placement");
  xml.Attribute("placement", "6");  // around the point
  xml.Attribute("dist", "1");
  xml.Attribute("distUnits", "MM");
  xml.Close();
  xml.Close();
  xml.Close();
  xml.Close();  // qgis
  return xml.Finish();
}

// One rule draws both the mark and the label of the points whose "layer" equals the given name.
void SldRule(Xml& xml, const std::string& layer, const char* colour) {
  xml.Open("Rule");
  xml.Text("Name", layer);
  xml.Open("ogc:Filter");
  xml.Open("ogc:PropertyIsEqualTo");
  xml.Text("ogc:PropertyName", "layer");
  xml.Text("ogc:Literal", layer);
  xml.Close();
  xml.Close();
  xml.Open("PointSymbolizer");
  xml.Open("Graphic");
  xml.Open("Mark");
  xml.Text("WellKnownName", "circle");
  xml.Open("Fill");
  xml.Open("CssParameter");
  xml.Attribute("name", "fill");
  // Raw will do here, as "#" and hex digits need no escaping.
  xml.Raw(Hex(colour).c_str());
  xml.Close();
  xml.Close();
  xml.Close();
  xml.Text("Size", "7");
  xml.Close();
  xml.Close();
  xml.Open("TextSymbolizer");
  xml.Open("Label");
  xml.Text("ogc:PropertyName", "point");
  xml.Close();
  xml.Close();
  xml.Close();
}

std::string Sld(const std::set<std::string>& layers) {
  Xml xml;
  xml.Start();
  xml.Open("StyledLayerDescriptor");
  xml.Attribute("version", "1.0.0");
  xml.Attribute("xmlns", "http://www.opengis.net/sld");
  xml.Attribute("xmlns:ogc", "http://www.opengis.net/ogc");
  xml.Open("NamedLayer");
  xml.Text("Name", "points");
  xml.Open("UserStyle");
  xml.Text("Name", "points");
  xml.Open("FeatureTypeStyle");
  std::size_t index = 0;
  // Walks the same ordered set with the same wrap-round as the QML, so a layer has one colour in
  // both styles.
  for (const std::string& layer : layers) SldRule(xml, layer, kColours[index++ % kColours.size()]);
  xml.Close();
  xml.Close();
  xml.Close();
  xml.Close();
  return xml.Finish();
}

}  // namespace

Style PointStyle(const std::set<std::string>& layers) { return {Qml(layers), Sld(layers)}; }

}  // namespace pointexport
