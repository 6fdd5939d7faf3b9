// Group writing.
#include "dxfcomplete/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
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
  char text[8] = {' ', ' ', ' '};  // the code right-aligned in three characters, or wider
  char* const end = std::to_chars(text + 3, text + sizeof text, code).ptr;
  const std::size_t digits = static_cast<std::size_t>(end - (text + 3));
  const std::size_t width = std::max<std::size_t>(digits, 3);
  std::memmove(text + width - digits, text + 3, digits);
  file_.Write({text, width});
  file_.Write(lineEnd_);
  file_.Write(value);
  file_.Write(lineEnd_);
}

void DxfWriter::Integer(int code, int value) { Group(code, std::to_string(value)); }

void DxfWriter::Real(int code, double value) { Group(code, RealText(value)); }

void DxfWriter::At(int code, const Point& point) {
  Real(code, point.x);
  Real(code + 10, point.y);
  Real(code + 20, point.z);
}

}  // namespace dxfcomplete
