// Group writing.
#include "dxfcomplete/dxf_writer.h"

#include <charconv>
#include <string>

namespace dxfcomplete {
namespace {

// The value to twelve significant digits, without trailing zeros ("-0" as "0").
std::string RealText(double value) {
  // Twelve digits: what the reals of the header, the tables and the blocks need, without the
  // noise that their arithmetic leaves in the last digits of a shortest text.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value,
                                    std::chars_format::general, 12);
  return std::string(text, result.ptr);
}

}  // namespace

void DxfWriter::Group(int code, std::string_view value) {
  std::string lines = std::to_string(code);
  if (lines.size() < 3) lines.insert(0, 3 - lines.size(), ' ');
  lines += lineEnd_;
  lines += value;
  lines += lineEnd_;
  file_.Write(lines);
}

void DxfWriter::Integer(int code, int value) { Group(code, std::to_string(value)); }

void DxfWriter::Real(int code, double value) { Group(code, RealText(value)); }

void DxfWriter::At(int code, const Point& point) {
  Real(code, point.x);
  Real(code + 10, point.y);
  Real(code + 20, point.z);
}

}  // namespace dxfcomplete
