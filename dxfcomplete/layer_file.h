// The layer reference table (tnacadla.ndx) as the source of each layer's colour and linetype:
// a line per entry, "number key layer colour linetype pen description", the first line being
// entry 0, which no lookup reaches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dxfcomplete {

struct LayerLook {
  int colour = 7;  // DXF colour number
  std::string_view linetype = "CONTINUOUS";
};

class LayerFile {
 public:
  LayerFile() = default;  // no table: no layer found
  // Reads the table at path, named name in messages. A searched line of fewer than five fields
  // is a run-time error naming the line.
  LayerFile(const std::string& path, const std::string& name);
  // The first searched entry whose layer is named so (without regard to case); its colour
  // outside 0 to 15 or its linetype letter outside A to I is a run-time error naming its line.
  std::optional<LayerLook> Find(std::string_view layer) const;

 private:
  struct Entry {
    std::string layer, colour, linetype;
    int line = 0;
  };
  std::string name_;
  std::vector<Entry> entries_;
};

}  // namespace dxfcomplete
