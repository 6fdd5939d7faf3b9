// The BLOCKS section of a completed drawing: a definition for every block that INSERTs name,
// as the file defines none.
#pragma once

#include "dxfcomplete/dxf_writer.h"
#include "dxfcomplete/survey.h"

namespace dxfcomplete {

// The radius of a block's point marker, in block units: the marker's circle encloses all of
// the block's drawing, so that its inserts are measured by it.
double MarkerRadius(const BlockUse& block);

// Each block: a point marker at the base point (a POINT, and a circle and cross around it,
// so that every reader shows it), on layer 0 so that it takes its INSERT's layer; and an
// ATTDEF for each attribute tag its INSERTs carry; and an empty block for each DIMENSION's
// picture that no INSERT names.
void WriteBlocks(DxfWriter& dxf, const Survey& survey);

}  // namespace dxfcomplete
