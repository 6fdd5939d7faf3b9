// Writing the point blocks of the DXF file.
#include "markcvt/point_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "textio/number_text.h"
#include "textio/text_operations.h"

namespace markcvt {
namespace {

constexpr std::array<float, 14> kLeroySizes = {40,  50,  60,  80,  100, 120, 140,
                                               175, 200, 240, 290, 350, 425, 500};
constexpr std::size_t kDecimals = 16;
// The decimal 0.0833, not a twelfth: the block scales of the drawings made so far depend on it.
constexpr double kBlockScaleDivisor = 0.0833;

// Adds one to the last digit; true when the carry runs out of the first.
bool AddOneAtEnd(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// The number text of a 64-bit real "[-]d[.ddd]D+xx" (sign blank removed) written out in plain
// decimal, with at most kDecimals digits behind the point, rounded there by the rule of number
// texts (first dropped digit 5 or more going up). A value that rounds to zero loses its minus
// sign, as zero does in number texts.
std::string PlainDecimal(std::string_view text) {
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t exponentAt = text.find('D');
  std::string digits;
  for (char c : text.substr(0, exponentAt)) {
    if (c != '.') digits += c;
  }
  // Digits before the point: one plus the exponent.
  const long before = 1 + std::stol(std::string(text.substr(exponentAt + 1)));
  const long count = static_cast<long>(digits.size());
  std::string whole, fraction;
  if (before >= count) {
    whole = digits;
    whole.append(before - count, '0');
  } else if (before > 0) {
    whole = digits.substr(0, before);
    fraction = digits.substr(before);
  } else {
    fraction.assign(-before, '0');
    fraction += digits;
  }
  if (fraction.size() > kDecimals) {
    const bool up = fraction[kDecimals] >= '5';
    fraction.resize(kDecimals);
    if (up && AddOneAtEnd(fraction) && AddOneAtEnd(whole)) whole.insert(whole.begin(), '1');
  }
  const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string plain = negative && !zero ? "-" : "";
  plain += whole;
  plain += '.';
  plain += fraction;
  return plain;
}

// PadDecimals of a value in two steps: the number text without its blank sign, in plain
// decimal, measured once; then its bytes, the point if it has none, and the zeros. A block has
// eight numbers, so the text is scanned by hand once rather than searched twice.
class Padded {
 public:
  explicit Padded(double value) : text_(textio::NumberText(value)) {
    std::size_t point = std::string::npos;
    bool exponent = false;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '.') point = i;
      exponent |= text_[i] == 'D';
    }
    if (exponent) {
      text_ = PlainDecimal(std::string_view(text_).substr(text_.front() == ' '));
      point = text_.find('.');
    }
    start_ = text_.front() == ' ' ? 1 : 0;
    hasPoint_ = point != std::string::npos;
    size_ = (hasPoint_ ? point : text_.size()) - start_ + 1 + kDecimals;
  }
  std::size_t size() const { return size_; }
  void WriteTo(char* p) const {
    const std::size_t length = text_.size() - start_;
    std::memcpy(p, text_.data() + start_, length);
    std::size_t filled = length;
    if (!hasPoint_) p[filled++] = '.';
    std::memset(p + filled, '0', size_ - filled);
  }

 private:
  std::string text_;
  std::size_t start_;
  bool hasPoint_;
  std::size_t size_;
};

// Group-code and value lines, each ended as every written line is. A block is 68 short lines:
// they are measured first and copied into room made once, since appending them one by one
// would cost more than converting the block's numbers.
std::size_t LineSize(std::string_view text) { return text.size() + 2; }
std::size_t LineSize(const Padded& number) { return number.size() + 2; }
template <std::size_t N>
constexpr std::size_t LineSize(const char (&)[N]) {
  return N + 1;
}

char* EndLine(char* p) {
  p[0] = '\r';
  p[1] = '\n';
  return p + 2;
}
char* PutLine(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return EndLine(p + text.size());
}
char* PutLine(char* p, const Padded& number) {
  number.WriteTo(p);
  return EndLine(p + number.size());
}
template <std::size_t N>
char* PutLine(char* p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return EndLine(p + N - 1);
}

template <class... Items>
void AppendLines(std::string& out, const Items&... items) {
  const std::size_t start = out.size();
  out.resize(start + (LineSize(items) + ...));
  char* p = out.data() + start;
  ((p = PutLine(p, items)), ...);
}

}  // namespace

float SnapLeroySize(float leroySize) {
  // A size of the table is its own greatest size not above it.
  const auto greater = std::find_if(kLeroySizes.begin(), kLeroySizes.end(),
                                    [&](float size) { return size > leroySize; });
  if (greater == kLeroySizes.begin()) return kLeroySizes.front();
  return *(greater - 1);
}

std::string PadDecimals(double value) {
  const Padded number(value);
  std::string text(number.size(), '0');
  number.WriteTo(text.data());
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
  const std::string_view h = sizes.textHeightText;
  const std::string_view scale = sizes.blockScaleText;
  const Padded x(record.x);
  const std::string elevation = ElevationText(record.elevation, elevationDigits);
  const std::string number = textio::TrimLeft(textio::NumberText(record.number));
  // The elevation's flags line has always had a four-character group code.
  AppendLines(out, "  0", "INSERT", "  2", "POINT", " 66", "     1", "  8", layerName,      //
              " 10", x, " 20", Padded(record.y), " 41", scale, " 42", scale, " 43", scale,  //
              "  0", "ATTRIB", "  8", "ELEV", " 10", x, " 20", Padded(record.y - 0.2 * s),  //
              " 40", h, "  1", elevation, "  2", "ELEV", "  70", "     0",                  //
              "  0", "ATTRIB", "  8", "PNTS", " 10", x, " 20", Padded(record.y + 0.1 * s),  //
              " 40", h, "  1", number, "  2", "POINT", " 70", "     0",                     //
              "  0", "ATTRIB", "  8", "DESC", " 10", Padded(record.x + 0.1 * s),            //
              " 20", Padded(record.y - 0.05 * s), " 40", h, "  1", record.description,      //
              "  2", "DESC", " 70", "     0", "  0", "SEQEND", "  8", "ONE");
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
  NameIndex<std::string> layerByKey;  // the table is final: one look-up per description key
  while (const std::optional<PointRecord> record = ReadPointRecord(console, kInputChannel)) {
    auto layer = layerByKey.find(record->key);
    if (layer == layerByKey.end()) {
      layer = layerByKey.emplace(record->key, OutputLayerName(descriptions, table, *record)).first;
    }
    block.clear();
    WritePointBlock(block, *record, layer->second, parameters.elevationDigits, sizes);
    // One item per point: the file channel writes the bytes as they are, lines included.
    console.WriteItem(kOutputChannel, block);
  }
  for (std::string_view line : {"0", "ENDSEC", "0", "EOF"}) {
    console.WriteLine(kOutputChannel, line);
  }
  console.CloseAll();
}

}  // namespace markcvt
