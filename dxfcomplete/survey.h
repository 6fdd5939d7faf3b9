// The collecting pass: one read of an ENTITIES-only DXF file for what a whole drawing must
// define for its entities (layers, linetypes, text styles, blocks), their extents, and where
// the entities stand in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxfcomplete/extents.h"
#include "dxfcomplete/names.h"

namespace dxfcomplete {

// An attribute of a block, placed and sized in block units from the first ATTRIB of its tag.
struct AttributeDefinition {
  std::string tag;
  std::string layer;
  std::string style;  // empty: none named
  Point position;
  double height = 0;
  double rotation = 0;  // degrees, relative to the block
};

// A block that INSERTs name: the file defines none of them.
struct BlockUse {
  std::string name;
  std::vector<AttributeDefinition> attributes;
};

struct Survey {
  Extents extents;
  NameList layers;
  NameList linetypes;
  NameList styles;
  std::vector<BlockUse> blocks;
  NameList blockNames;  // the blocks' names, in the same order
  // The entities' bytes: from the first group after "2 ENTITIES" to the ENDSEC group (or the
  // end of a file cut off).
  std::uint64_t entitiesBegin = 0;
  std::uint64_t entitiesEnd = 0;
  // Whether the file ends with ENDSEC and EOF; if not, the last line it holds.
  bool whole = false;
  std::int64_t lastLine = 0;
  // A POLYLINE or INSERT whose SEQEND the cut-off took: its layer, for the SEQEND that closes it.
  std::optional<std::string> openSequenceLayer;
  // What a cut-off inside the entities dropped after lastLine, the lines of a group that the
  // file's end left part-made, such as "line 9 (a group code, or part of one, without its
  // value)"; empty: nothing.
  std::string dropped;
  bool lineFeedOnly = false;  // the file ends its lines with a line feed alone
};

// Reads the file at path (named name in messages). With a zTag, the numeric values of the
// ATTRIBs of that tag count in the z extents. A file that is not a DXF file, that holds a
// HEADER, TABLES, BLOCKS or any other section besides one ENTITIES section, or whose groups
// are malformed, is a run-time error.
Survey SurveyDrawing(const std::string& path, const std::string& name, std::string_view zTag);

}  // namespace dxfcomplete
