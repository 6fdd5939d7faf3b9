// The DXF pass: entity.sub read back, each record converted into the DXF file.
#pragma once

namespace sheetcvt {

struct RunState;

// Reads entity.sub back, hands each record to the converter of its kind and writes the DXF
// file under the output name, its section header and trailer included; closes every channel.
void DxfPass(RunState& state);

}  // namespace sheetcvt
