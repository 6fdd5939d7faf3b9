// The writing pass over the entities: the input's ENTITIES section copied byte for byte in
// blocks, with the elevations that the survey found spliced in; then the section's end.
#pragma once

#include <ostream>
#include <string>

#include "dxfcomplete/dxf_writer.h"
#include "dxfcomplete/survey.h"

namespace dxfcomplete {

// The ENTITIES section of path (named name in messages), where survey found it, with its
// elevations; their warnings said on warnings. A sequence that a cut-off left open gets its
// SEQEND. A file that is not as the survey read it (its size, time, identity, or its ENDSEC
// not where it stood) is the run-time error "cannot read NAME: it changed while the run read
// it".
void WriteEntities(const std::string& path, const std::string& name, const Survey& survey,
                   DxfWriter& dxf, std::ostream& warnings);

}  // namespace dxfcomplete
