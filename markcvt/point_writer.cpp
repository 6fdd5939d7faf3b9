// Writing the point blocks of the DXF file.
#include "markcvt/point_writer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "formats/builtin_tables.h"
#include "textio/number_text.h"
#include "textio/text_operations.h"

namespace markcvt {
namespace {

constexpr int kDecimals = 16;
// The decimal 0.0833, not a twelfth: the block scales of the drawings made so far depend on it.
constexpr double kBlockScaleDivisor = 0.0833;

// PadDecimals of a value, in room of its own: a block writes six of them. The room holds a
// sign, the 309 digits before the point of the largest 64-bit real, the point and the decimals.
class PaddedText {
 public:
  explicit PaddedText(double value) {
    const textio::NumberDigits digits = textio::NumberDigitsOf(value);
    if (digits.count == 0) {
      PadNumberText(value);
    } else {
      LayOut(digits);
    }
  }
  operator std::string_view() const { return {text_.data() + first_, size_}; }

 private:
  // The digits in plain decimal, exactly kDecimals of them behind the point, rounded there by
  // the rule of number texts (first dropped digit 5 or more going up). Where the number text
  // is plain, these are its bytes; where it takes an exponent, the value written out in full.
  // A value that rounds to zero loses its minus sign, as zero does in number texts.
  void LayOut(const textio::NumberDigits& digits) {
    const std::string_view shown = digits.Digits();
    const int before = digits.count + digits.exponent;  // digits before the point
    const int wholeShown = std::clamp(before, 0, digits.count);
    const int zerosAfterPoint = std::min(std::max(-before, 0), kDecimals);
    const std::string_view whole = shown.substr(0, wholeShown);
    const std::string_view fraction =
        shown.substr(wholeShown, std::min(digits.count - wholeShown, kDecimals - zerosAfterPoint));
    const std::size_t dropped = wholeShown + fraction.size();  // the first digit left out
    const bool up = before >= -kDecimals && dropped < shown.size() && shown[dropped] >= '5';

    char* const start = text_.data() + 2;  // room for a carry out of the first digit and a sign
    char* p = std::copy(whole.begin(), whole.end(), start);
    p = std::fill_n(p, std::max(before - digits.count, 0), '0');
    *p++ = '.';
    p = std::fill_n(p, zerosAfterPoint, '0');
    p = std::copy(fraction.begin(), fraction.end(), p);
    p = std::fill_n(p, kDecimals - zerosAfterPoint - static_cast<int>(fraction.size()), '0');
    char* first = start;
    if (up && CarryOut(start, p)) *--first = '1';
    // Only zero shows 0 as its first digit, and zero has no minus: any other value is zero here
    // when the text keeps none of its digits and none carried in.
    const bool zero = dropped == 0 && !up;
    if (digits.negative && !zero) *--first = '-';
    Keep(first, p);
  }

  // Infinity and not-a-number have no digits: their number text gets the point and the zeros.
  void PadNumberText(double value) {
    char text[textio::kNumberTextRoom];
    const std::string_view body =
        textio::TrimBlanks(std::string_view(text, textio::WriteNumberText(value, text)));
    char* p = std::copy(body.begin(), body.end(), text_.data());
    *p++ = '.';
    Keep(text_.data(), std::fill_n(p, kDecimals, '0'));
  }

  // Adds one at the last digit before end, over the point; true when it carries out of begin.
  static bool CarryOut(char* begin, char* end) {
    for (char* p = end; p-- > begin;) {
      if (*p == '.') continue;
      if (*p != '9') {
        ++*p;
        return false;
      }
      *p = '0';
    }
    return true;
  }

  void Keep(const char* first, const char* end) {
    first_ = static_cast<std::size_t>(first - text_.data());
    size_ = static_cast<std::size_t>(end - first);
  }

  std::array<char, 2 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + kDecimals> text_;
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};

}  // namespace

std::string PadDecimals(double value) { return std::string(PaddedText(value)); }

std::string ElevationText(double elevation, std::int16_t digits) {
  const std::string padded = PadDecimals(elevation);
  const int point = static_cast<int>(padded.find('.')) + 1;
  return textio::LeftText(padded, point + digits);
}

BlockSizes ComputeBlockSizes(float leroySize, double mapScale, std::int16_t heightMode) {
  // The lettering height in inches is held in single precision before it meets the map scale,
  // as the drawings made so far were.
  const float inches = formats::LargestLeroySizeNotAbove(leroySize) / 1000.0f;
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

void WritePointBlock(textio::Console& console, int channel, const PointRecord& record,
                     std::string_view layerName, std::int16_t elevationDigits,
                     const BlockSizes& sizes) {
  const double s = sizes.blockScale;
  const std::string_view h = sizes.textHeightText;
  const std::string_view scale = sizes.blockScaleText;
  const PaddedText x(record.x), y(record.y), descriptionX(record.x + 0.1 * s);
  const PaddedText elevationY(record.y - 0.2 * s), numberY(record.y + 0.1 * s),
      descriptionY(record.y - 0.05 * s);
  const std::string elevation = ElevationText(record.elevation, elevationDigits);
  const std::string number = textio::TrimLeft(textio::NumberText(record.number));
  // The elevation's flags line has always had a four-character group code.
  console.WriteLines(channel, {"  0",  "INSERT",
                               "  2",  "POINT",
                               " 66",  "     1",
                               "  8",  layerName,
                               " 10",  x,
                               " 20",  y,
                               " 41",  scale,
                               " 42",  scale,
                               " 43",  scale,
                               "  0",  "ATTRIB",
                               "  8",  "ELEV",
                               " 10",  x,
                               " 20",  elevationY,
                               " 40",  h,
                               "  1",  elevation,
                               "  2",  "ELEV",
                               "  70", "     0",
                               "  0",  "ATTRIB",
                               "  8",  "PNTS",
                               " 10",  x,
                               " 20",  numberY,
                               " 40",  h,
                               "  1",  number,
                               "  2",  "POINT",
                               " 70",  "     0",
                               "  0",  "ATTRIB",
                               "  8",  "DESC",
                               " 10",  descriptionX,
                               " 20",  descriptionY,
                               " 40",  h,
                               "  1",  record.description,
                               "  2",  "DESC",
                               " 70",  "     0",
                               "  0",  "SEQEND",
                               "  8",  "ONE"});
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
  // The table is final: one look-up per description key, as the tables are searched in order.
  // It pays 7% of a whole run on bench/markcvt/run.sh's 180,000 points (median 178 ms against
  // 190 ms looking up every point) and 36% with its full tables (168 ms against 261 ms).
  NameIndex<std::string> layerByKey;
  while (const std::optional<PointRecord> record = ReadPointRecord(console, kInputChannel)) {
    auto layer = layerByKey.find(record->key);
    if (layer == layerByKey.end()) {
      layer = layerByKey.emplace(record->key, OutputLayerName(descriptions, table, *record)).first;
    }
    WritePointBlock(console, kOutputChannel, *record, layer->second, parameters.elevationDigits,
                    sizes);
  }
  for (std::string_view line : {"0", "ENDSEC", "0", "EOF"}) {
    console.WriteLine(kOutputChannel, line);
  }
  console.CloseAll();
}

}  // namespace markcvt
