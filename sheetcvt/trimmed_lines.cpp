// Trimmed lines and payload fields, the one way every file of sheetcvt is read.
#include "sheetcvt/trimmed_lines.h"

#include "textio/console.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"

namespace sheetcvt {

std::string_view AfterColon(std::string_view text) {
  // The colon of a payload line stands within its first few characters, closer than a library
  // search pays for.
  std::size_t colon = 0;
  while (colon < text.size() && text[colon] != ':') ++colon;
  if (colon == text.size()) return TrimBlanks(text);
  return TrimBlanks(text.substr(colon + 1));
}

std::int16_t TrimmedLines::ReadInt16Field() {
  return textio::ToInt16(textio::ParseNumber(ReadField()));
}

float TrimmedLines::ReadSingleField() { return textio::ToSingle(textio::ParseNumber(ReadField())); }

double TrimmedLines::ReadDoubleField() { return textio::ParseNumber(ReadField()); }

}  // namespace sheetcvt
