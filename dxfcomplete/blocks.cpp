// Block definitions.
#include "dxfcomplete/blocks.h"

namespace dxfcomplete {

// Half the first attribute's height, so that the marker stands as large as the labels beside
// it; a block of no attributes is marked a unit across.
double MarkerRadius(const BlockUse& block) {
  if (!block.attributes.empty() && block.attributes.front().height > 0) {
    return block.attributes.front().height / 2;
  }
  return 0.5;
}

namespace {

void WriteMarker(DxfWriter& dxf, double radius) {
  dxf.Group(0, "POINT");
  dxf.Group(8, "0");
  dxf.At(10, {});
  dxf.Group(0, "CIRCLE");
  dxf.Group(8, "0");
  dxf.At(10, {});
  dxf.Real(40, radius);
  for (const auto& [from, to] : {std::pair{Point{-radius, 0, 0}, Point{radius, 0, 0}},
                                 std::pair{Point{0, -radius, 0}, Point{0, radius, 0}}}) {
    dxf.Group(0, "LINE");
    dxf.Group(8, "0");
    dxf.At(10, from);
    dxf.At(11, to);
  }
}

void WriteAttributeDefinition(DxfWriter& dxf, const AttributeDefinition& attribute) {
  dxf.Group(0, "ATTDEF");
  dxf.Group(8, attribute.layer);
  dxf.At(10, attribute.position);
  dxf.Real(40, attribute.height);
  dxf.Group(1, "");
  dxf.Group(3, attribute.tag);
  dxf.Group(2, attribute.tag);
  dxf.Integer(70, 0);
  if (attribute.rotation != 0) dxf.Real(50, attribute.rotation);
  if (!attribute.style.empty()) dxf.Group(7, attribute.style);
}

void BeginBlock(DxfWriter& dxf, const std::string& name, int flags) {
  dxf.Group(0, "BLOCK");
  dxf.Group(8, "0");
  dxf.Group(2, name);
  dxf.Integer(70, flags);
  dxf.At(10, {});
  dxf.Group(3, name);
}

void EndBlock(DxfWriter& dxf) {
  dxf.Group(0, "ENDBLK");
  dxf.Group(8, "0");
}

}  // namespace

void WriteBlocks(DxfWriter& dxf, const Survey& survey) {
  dxf.Group(0, "SECTION");
  dxf.Group(2, "BLOCKS");
  for (std::size_t index = 0; index < survey.blocks.size(); ++index) {
    const BlockUse& block = survey.blocks[index];
    const std::string& name = survey.blockNames.Names()[index];
    BeginBlock(dxf, name, block.attributes.empty() ? 0 : 2);  // 2: attributes follow
    WriteMarker(dxf, MarkerRadius(block));
    for (const AttributeDefinition& attribute : block.attributes) {
      WriteAttributeDefinition(dxf, attribute);
    }
    EndBlock(dxf);
  }
  // A DIMENSION's picture, empty: without it a reader drops the dimension, and readers draw a
  // dimension from its own groups.
  for (const std::string& name : survey.dimensionBlocks.Names()) {
    if (survey.blockNames.Find(name) != std::string::npos) continue;  // an INSERT's already
    BeginBlock(dxf, name, 1);                                         // 1: anonymous
    EndBlock(dxf);
  }
  dxf.Group(0, "ENDSEC");
}

}  // namespace dxfcomplete
