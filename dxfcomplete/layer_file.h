// The layer reference table (tnacadla.ndx) as the source of each layer's colour and linetype,
// read by the one rule of formats/layer_reference.h that sheetcvt reads it by: the first line is
// entry 0, which no look-up reaches; lines 2 to 257 are searched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/layer_reference.h"

namespace dxfcomplete {

struct LayerLook {
  int colour = 7;  // DXF colour number
  std::string_view linetype = "CONTINUOUS";
};

class LayerFile {
 public:
  LayerFile() = default;  // no table: no layer found
  // Reads the table at path, named name in messages. A line the table refuses (fewer than
  // seven fields, a number beyond 16 bits, a 262nd line) is a run-time error naming the line.
  LayerFile(const std::string& path, const std::string& name);
  // The first searched entry whose layer is named so (without regard to case); its colour
  // outside 0 to 15 or its linetype letter outside A to I is a run-time error naming its line.
  std::optional<LayerLook> Find(std::string_view layer) const;

 private:
  std::string name_;
  formats::LayerReference layers_;
};

}  // namespace dxfcomplete
