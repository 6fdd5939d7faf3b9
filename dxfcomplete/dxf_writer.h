// Groups as dxfcomplete writes them: the code right-aligned in three characters, then the
// value, each line ended as the input ends its lines.
#pragma once

#include <string>
#include <string_view>

#include "dxfcomplete/extents.h"
#include "textio/output_set.h"

namespace dxfcomplete {

class DxfWriter {
 public:
  DxfWriter(textio::StagedFile& file, bool lineFeedOnly)
      : file_(file), lineEnd_(lineFeedOnly ? "\n" : "\r\n") {}
  void Group(int code, std::string_view value);
  void Integer(int code, int value);
  // The value to twelve significant digits.
  void Real(int code, double value);
  // x, y and z as the groups code, code + 10 and code + 20.
  void At(int code, const Point& point);
  void Bytes(std::string_view bytes) { file_.Write(bytes); }

 private:
  textio::StagedFile& file_;
  std::string_view lineEnd_;
};

}  // namespace dxfcomplete
