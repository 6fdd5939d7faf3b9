// Writing the point blocks of the DXF file.
#include "markcvt/point_writer.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "textio/format.h"

namespace markcvt {
namespace {

constexpr std::array<float, 14> kLeroySizes = {40,  50,  60,  80,  100, 120, 140,
                                               175, 200, 240, 290, 350, 425, 500};
constexpr std::size_t kDecimals = 16;
// The block is drawn a twelfth of an inch high; 0.0833 is the divisor it was always scaled by.
constexpr double kBlockScaleDivisor = 0.0833;

// A number text "[-]d[.ddd]D+xx" written out in plain decimal, with at most kDecimals digits
// behind the point, rounded there by the rule of number texts (first dropped digit 5 or more
// going up). A value that rounds to zero loses its minus sign, as zero does in number texts.
std::string PlainDecimal(std::string_view text) {
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t exponentAt = text.find_first_of("DE");
  std::string digits;
  for (char c : text.substr(0, exponentAt)) {
    if (c != '.') digits += c;
  }
  // Digits before the point: one plus the exponent.
  const long before = 1 + std::stol(std::string(text.substr(exponentAt + 1)));
  const long count = static_cast<long>(digits.size());
  std::string whole, fraction;
  if (before >= count) {
    whole = digits + std::string(before - count, '0');
  } else if (before > 0) {
    whole = digits.substr(0, before);
    fraction = digits.substr(before);
  } else {
    fraction = std::string(-before, '0') + digits;
  }
  if (fraction.size() > kDecimals) {
    const bool up = fraction[kDecimals] >= '5';
    fraction.resize(kDecimals);
    for (std::size_t i = kDecimals; up && i-- > 0;) {
      fraction[i] = fraction[i] == '9' ? '0' : static_cast<char>(fraction[i] + 1);
      if (fraction[i] != '0') break;
      if (i == 0) whole = "1";
    }
  }
  const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  return (negative && !zero ? "-" : "") + whole + "." + fraction;
}

// Group-code and value lines, each ended as every written line is.
void Lines(std::string& out, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
}

}  // namespace

float SnapLeroySize(float leroySize) {
  if (std::find(kLeroySizes.begin(), kLeroySizes.end(), leroySize) != kLeroySizes.end()) {
    return leroySize;
  }
  const auto greater = std::find_if(kLeroySizes.begin(), kLeroySizes.end(),
                                    [&](float size) { return size > leroySize; });
  if (greater == kLeroySizes.begin()) return kLeroySizes.front();
  return *(greater - 1);
}

std::string PadDecimals(double value) {
  std::string text = textio::TrimLeft(textio::NumberText(value));
  if (text.find_first_of("DE") != std::string::npos) text = PlainDecimal(text);
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text += '.';
  }
  text.append(kDecimals - (text.size() - point - 1), '0');
  return text;
}

std::string ElevationText(double elevation, std::int16_t digits) {
  const std::string padded = PadDecimals(elevation);
  const int point = static_cast<int>(padded.find('.')) + 1;
  return textio::LeftText(padded, point + digits);
}

BlockSizes ComputeBlockSizes(float leroySize, double mapScale, std::int16_t heightMode) {
  // The lettering height in inches is held in single precision before it meets the map scale,
  // as the drawings made so far were.
  const float inches = SnapLeroySize(leroySize) / 1000.0f;
  BlockSizes sizes;
  sizes.textHeight = heightMode != 0 ? inches * mapScale : inches / 100.0 * mapScale;
  sizes.blockScale = sizes.textHeight / kBlockScaleDivisor;
  sizes.textHeightText = PadDecimals(sizes.textHeight);
  sizes.blockScaleText = PadDecimals(sizes.blockScale);
  return sizes;
}

std::string OutputLayerName(const DescriptionTable& descriptions, const LayerTable& table,
                            const PointRecord& record) {
  const LayerKey layer = ResolveLayerKey(descriptions, record.key);
  if (const std::optional<int> r = FindLayerRow(table, layer.name)) {
    return NameInUse(table.Row(*r));
  }
  // Only a point file changed since the building pass gets here: the key is the name its row
  // would have had.
  return textio::UpperCase(layer.name);
}

void WritePointBlock(std::string& out, const PointRecord& record, std::string_view layerName,
                     std::int16_t elevationDigits, const BlockSizes& sizes) {
  const double s = sizes.blockScale;
  const std::string x = PadDecimals(record.x);
  const std::string& h = sizes.textHeightText;
  const std::string& scale = sizes.blockScaleText;
  Lines(out, {"  0", "INSERT", "  2", "POINT", " 66", "     1", "  8", layerName});
  Lines(out, {" 10", x, " 20", PadDecimals(record.y), " 41", scale, " 42", scale, " 43", scale});
  // The elevation's flags line has always had a four-character group code.
  Lines(out,
        {"  0", "ATTRIB", "  8", "ELEV", " 10", x, " 20", PadDecimals(record.y - 0.2 * s), " 40", h,
         "  1", ElevationText(record.elevation, elevationDigits), "  2", "ELEV", "  70", "     0"});
  Lines(out, {"  0", "ATTRIB", "  8", "PNTS", " 10", x, " 20", PadDecimals(record.y + 0.1 * s),
              " 40", h, "  1", textio::TrimLeft(textio::NumberText(record.number)), "  2", "POINT",
              " 70", "     0"});
  Lines(out, {"  0", "ATTRIB", "  8", "DESC", " 10", PadDecimals(record.x + 0.1 * s), " 20",
              PadDecimals(record.y - 0.05 * s), " 40", h, "  1", record.description, "  2", "DESC",
              " 70", "     0"});
  Lines(out, {"  0", "SEQEND"});
}

void WritePointFile(textio::Console& console, const RunParameters& parameters,
                    const DescriptionTable& descriptions, const LayerTable& table) {
  const BlockSizes sizes =
      ComputeBlockSizes(parameters.leroySize, parameters.mapScale, parameters.heightMode);
  console.CloseAll();
  // The source is opened first, so that a target naming the same file is refused as already
  // open instead of emptying the points being read.
  console.OpenChannel(parameters.sourceName, textio::FileMode::kInput, kInputChannel);
  console.OpenChannel(parameters.targetName, textio::FileMode::kOutput, kOutputChannel);

  // The section is written even when no point is usable, so the file is always a valid DXF.
  for (std::string_view line : {"0", "SECTION", "2", "ENTITIES"}) {
    console.WriteLine(kOutputChannel, line);
  }
  std::string block;
  while (const std::optional<PointRecord> record = ReadPointRecord(console, kInputChannel)) {
    block.clear();
    WritePointBlock(block, *record, OutputLayerName(descriptions, table, *record),
                    parameters.elevationDigits, sizes);
    Lines(block, {"  8", "ONE"});  // the SEQEND's layer
    // One item per point: the file channel writes the bytes as they are, lines included.
    console.WriteItem(kOutputChannel, block);
  }
  for (std::string_view line : {"0", "ENDSEC", "0", "EOF"}) {
    console.WriteLine(kOutputChannel, line);
  }
  console.CloseAll();
}

}  // namespace markcvt
