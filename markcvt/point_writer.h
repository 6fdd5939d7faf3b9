// The writing pass of markcvt: every point of the file as an INSERT of the block "POINT" with its
// elevation, point number and description attributes, on the layer the reviewed table gives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "markcvt/layer_table.h"
#include "markcvt/point_file.h"
#include "markcvt/run_parameters.h"
#include "textio/console.h"

namespace markcvt {

// The number text of the value without its blank sign, in plain decimal with exactly 16 digits
// after the point (a value whose number text has an exponent is written out in full, and
// rounded at the 16th place when its digits reach further).
std::string PadDecimals(double value);

// The padded elevation cut, not rounded, after the given number of digits behind the point; a
// negative count cuts that many characters more, down to "Illegal function call" past the start.
std::string ElevationText(double elevation, std::int16_t digits);

struct BlockSizes {
  double textHeight = 0;       // of the three attribute texts
  double blockScale = 0;       // of the INSERT, and the unit of the attribute offsets
  std::string textHeightText;  // their padded texts, the same for every point
  std::string blockScaleText;
};

// The sizes the Leroy size, the map scale and the height mode give.
BlockSizes ComputeBlockSizes(float leroySize, double mapScale, std::int16_t heightMode);

// The layer written for the point: its row's name in use, in capitals.
std::string OutputLayerName(const DescriptionTable& descriptions, const LayerTable& table,
                            const PointRecord& record);

// Writes the 70 lines of the point's INSERT, ATTRIBs and SEQEND (its layer included) on the
// output channel.
void WritePointBlock(textio::Console& console, int channel, const PointRecord& record,
                     std::string_view layerName, std::int16_t elevationDigits,
                     const BlockSizes& sizes);

// Reads the source again from its start and writes the whole DXF file to the target.
void WritePointFile(textio::Console& console, const RunParameters& parameters,
                    const DescriptionTable& descriptions, const LayerTable& table);

}  // namespace markcvt
