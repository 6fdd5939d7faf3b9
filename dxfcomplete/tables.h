// The HEADER and TABLES sections of a completed drawing: what a reader needs to open it at its
// extents, and an entry for every layer, linetype and text style its entities name.
#pragma once

#include <ostream>

#include "dxfcomplete/dxf_writer.h"
#include "dxfcomplete/layer_file.h"
#include "dxfcomplete/survey.h"

namespace dxfcomplete {

// $ACADVER (R12), $INSBASE, the extents and limits, $LTSCALE.
void WriteHeader(DxfWriter& dxf, const Survey& survey, double linetypeScale);

// VPORT *ACTIVE at the extents; LTYPE CONTINUOUS and every linetype named, by the entities or
// by their layers' entries in layers, with its standard pattern (a name without one is drawn
// continuous, said on warnings); LAYER 0 and every layer used, with the colour and linetype
// that layers gives it, else 7 and CONTINUOUS; STYLE STANDARD and every text style named.
void WriteTables(DxfWriter& dxf, const Survey& survey, const LayerFile& layers,
                 std::ostream& warnings);

}  // namespace dxfcomplete
