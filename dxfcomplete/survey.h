// The collecting pass: one read of an ENTITIES-only DXF file for what a whole drawing must
// define for its entities (layers, linetypes, text styles, blocks), their extents, where the
// entities stand in the file, and where --z-from puts the points' elevations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxfcomplete/extents.h"
#include "dxfcomplete/names.h"
#include "dxfcomplete/splice_list.h"
#include "textio/input_file.h"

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

// A block that INSERTs name (its name in the survey's blockNames, in the same order): the file
// defines none of them.
struct BlockUse {
  std::vector<AttributeDefinition> attributes;
};

struct Survey {
  Extents extents;
  NameList layers;
  NameList linetypes;
  NameList styles;
  std::vector<BlockUse> blocks;
  NameList blockNames;       // the blocks' names, in the same order
  NameList dimensionBlocks;  // the blocks that hold the pictures of the DIMENSIONs
  // The entities' bytes: from the first group after "2 ENTITIES" to their ENDSEC group, or in
  // a file cut off inside them, to the end of the last whole entity.
  std::uint64_t entitiesBegin = 0;
  std::uint64_t entitiesEnd = 0;
  std::string endsec;  // the ENDSEC group as it stands at entitiesEnd; empty: none
  // A POLYLINE or INSERT whose SEQEND the cut-off took: its layer, for the SEQEND that closes it.
  std::optional<std::string> openSequenceLayer;
  // What the run must say of the file: a cut-off and what it left out, bytes after EOF.
  std::vector<std::string> warnings;
  // With --z-from: where the elevations go (each value its text, trimmed), and the lines that
  // say which INSERTs are left without one, said once the entities are written.
  SpliceList splices;
  std::string elevationWarnings;
  textio::FileSnapshot snapshot;  // the file as the survey read it
  bool lineFeedOnly = false;      // the file ends its lines with a line feed alone
};

// Reads the file at path (named name in messages). With a zTag, the numeric values of the
// ATTRIBs of that tag count in the z extents, and the elevations are found. A run-time error: a
// file that is not a DXF file, that holds a HEADER, TABLES, BLOCKS or any other section besides
// one ENTITIES section, whose groups are malformed, that holds an entity of a later release
// than R12, or that changed while it was read.
Survey SurveyDrawing(const std::string& path, const std::string& name, std::string_view zTag);

}  // namespace dxfcomplete
