// The writing pass over the entities: the input's ENTITIES section copied byte for byte, or,
// asked for, with each INSERT and its ATTRIBs given the elevation that one of its ATTRIBs
// holds; then the section's end.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "dxfcomplete/dxf_writer.h"
#include "dxfcomplete/survey.h"

namespace dxfcomplete {

// The ENTITIES section of path (named name in messages), where survey found it. With a zTag,
// each INSERT whose ATTRIB of that tag holds a number gets it as group 30, and so do its
// ATTRIBs; a value that is not a number is said on warnings and its INSERT left as it was.
// A sequence that a cut-off left open gets its SEQEND.
void WriteEntities(const std::string& path, const std::string& name, const Survey& survey,
                   std::string_view zTag, DxfWriter& dxf, std::ostream& warnings);

}  // namespace dxfcomplete
