// The count of a DXF file's drawing entities, for the manifest's counts column.
#pragma once

#include <string>
#include <string_view>

namespace archivecvt {

// Counts a DXF file's entities as its bytes come, in pieces cut anywhere (a line may span
// pieces), so a drawing of any size is counted through one small buffer.
class DxfCounter {
 public:
  enum class Counted {
    kEntities,  // the entities of ENTITIES, each INSERT or POLYLINE once (its ATTRIB, VERTEX and
                // SEQEND entities not counted); so a point drawing gives its points
    kInserts,   // the inserts of ENTITIES: a point drawing's points
  };
  explicit DxfCounter(Counted counted) : counted_(counted) {}
  // The next bytes of the file.
  void Feed(std::string_view bytes);
  // The count, once every byte is fed; a last line without its line end counts as a line.
  long long Finish();

 private:
  void Line(std::string_view line);

  Counted counted_;
  std::string partial_;  // the start of a line the last piece cut
  bool isCode_ = true;
  char code_ = ' ';  // the last group code, where it is "0" or "2"
  bool inEntities_ = false;
  bool done_ = false;  // ENTITIES ended: the rest is not read
  long long count_ = 0;
};

// The whole file at once, as DxfCounter counts it.
long long CountEntities(std::string_view dxf);
long long CountInserts(std::string_view dxf);

}  // namespace archivecvt
