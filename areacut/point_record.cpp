// The record reader both passes of areacut share.
#include "areacut/point_record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textio/error.h"
#include "textio/format.h"

namespace areacut {
namespace {

// ToInt16 of the field's value. Point numbers are nearly always whole and in range, and then
// the rounding rule has nothing to decide.
std::int16_t PointNumber(double value) {
  if (value >= -32768 && value <= 32767) {
    const auto whole = static_cast<std::int16_t>(value);
    if (whole == value) return whole;
  }
  return textio::ToInt16(value);
}

// Only an exponent, a radix prefix or some 300 digits take a number beyond the 64-bit range;
// fields of digits, points, signs and blanks alone always read.
constexpr std::size_t kShortFields = 300;
constexpr auto kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (const char c : std::string_view("0123456789.+- ,"))
    plain[static_cast<unsigned char>(c)] = true;
  return plain;
}();

bool AlwaysRead(std::string_view fields) {
  if (fields.size() >= kShortFields) return false;
  bool plain = true;
  for (const char c : fields) plain &= kPlainBytes[static_cast<unsigned char>(c)];
  return plain;
}

// Eight bytes of the text from position, the first in the lowest byte; zeros past its end.
std::uint64_t Word(std::string_view text, std::size_t position) {
  const std::size_t size = std::min<std::size_t>(8, text.size() - position);
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (size == 8) {
      std::memcpy(&word, text.data() + position, 8);
      return word;
    }
  }
  for (std::size_t k = 0; k < size; ++k) {
    word |= std::uint64_t{static_cast<unsigned char>(text[position + k])} << (8 * k);
  }
  return word;
}

// The top bit of every byte of the word that is a comma. The low seven bits of a byte are
// added apart from its top bit, so no carry crosses into the next byte.
std::uint64_t CommaBits(std::uint64_t word) {
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ 0x2C2C2C2C2C2C2C2C;
  return ~(((x & kLow) + kLow) | x | kLow);
}

struct Commas {
  std::size_t at[8];  // room for the positions a word may add beyond the fourth
  int found = 0;      // how many of the first four the line has
};

// Where the first four commas of the line are, eight bytes at a time: commas fall at different
// places on every line, and a branch on each byte would be guessed wrong at every field.
Commas FindCommas(std::string_view line) {
  Commas commas;
  for (std::size_t base = 0; base < line.size() && commas.found < 4; base += 8) {
    std::uint64_t bits = CommaBits(Word(line, base));
    // One in the lowest bit of each comma byte, summed into the top byte by the product.
    const int count = static_cast<int>(((bits >> 7) * 0x0101010101010101) >> 56);
    // Up to four positions stored without a branch; those past the word's last comma are
    // overwritten by the next word or never read.
    for (int k = 0; k < 4; ++k) {
      commas.at[commas.found + k] = base + static_cast<std::size_t>(std::countr_zero(bits) / 8);
      bits &= bits - 1;
    }
    commas.found += count;
  }
  commas.found = std::min(commas.found, 4);
  return commas;
}

}  // namespace

PointRecord CutPointRecord(std::string_view rawLine, Coordinates coordinates) {
  PointRecord record;
  const std::size_t first = rawLine.find_first_not_of(' ');
  if (first != std::string_view::npos) {
    record.line = rawLine.substr(first, rawLine.find_last_not_of(' ') - first + 1);
  }
  const std::string_view line = record.line;
  // The fields are the texts between the first four commas. A short line fails at the first
  // field that has no comma after it, and only after the fields before it were read: their
  // overflow wins over the missing comma.
  const Commas commas = FindCommas(line);
  const auto field = [&](int index) {
    if (index >= commas.found) textio::Fail(textio::kIllegalFunctionCall);
    const std::size_t start = index == 0 ? 0 : commas.at[index - 1] + 1;
    return line.substr(start, commas.at[index] - start);
  };
  record.number = PointNumber(textio::ParseNumber(field(0)));
  if (coordinates == Coordinates::kCheckOnly) {
    if (commas.found == 4 &&
        AlwaysRead(line.substr(commas.at[0] + 1, commas.at[3] - commas.at[0] - 1))) {
      return record;
    }
    for (int index = 1; index < 4; ++index) textio::ParseNumber(field(index));
    return record;
  }
  record.north = textio::ParseNumber(field(1));
  record.east = textio::ParseNumber(field(2));
  record.elevation = textio::ParseNumber(field(3));
  return record;
}

}  // namespace areacut
