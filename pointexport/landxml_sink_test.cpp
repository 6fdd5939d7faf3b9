// The texts written as they are must be exactly those that libxml2's escaper leaves alone.
#include "pointexport/landxml_sink.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>

namespace pointexport {
namespace {

// libxml2's attribute escaper, told the output is UTF-8 as the sink tells it.
std::string Escaped(const std::string& text) {
  xmlDocPtr document = xmlNewDoc(BAD_CAST "1.0");
  document->encoding = xmlStrdup(BAD_CAST "UTF-8");
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlAttrSerializeTxtContent(buffer, document, nullptr, BAD_CAST text.c_str());
  std::string escaped(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                      static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  xmlFreeDoc(document);
  return escaped;
}

TEST(LandXmlSinkTest, TextsWrittenAsTheyAreAreThoseTheEscaperKeeps) {
  for (int code = 1; code < 128; ++code) {
    const std::string text = "A" + std::string(1, static_cast<char>(code)) + "z";
    if (NeedsNoEscape(text)) {
      EXPECT_EQ(text, Escaped(text)) << code;
    } else if (code >= 0x20 || code == '\t' || code == '\n' || code == '\r') {
      EXPECT_NE(text, Escaped(text)) << code;  // other control bytes are refused before
    }
  }
  for (const std::string text :
       {"", "EDGE OF PAVEMENT", "18\u00B0 N", "\u2591\u03C0 \u00A0", "CL STA 41+10", "a'b=c/d;e"}) {
    EXPECT_TRUE(NeedsNoEscape(text)) << text;
    EXPECT_EQ(text, Escaped(text));
  }
  for (const std::string text : {"<", "a > b", "R&D", "6\" PIPE", "tab\there", "CR\r", "LF\n"}) {
    EXPECT_FALSE(NeedsNoEscape(text)) << text;
  }
}

}  // namespace
}  // namespace pointexport
