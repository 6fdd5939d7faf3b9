// The record reader both passes of areacut share.
#include "areacut/point_record.h"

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

// The eight bytes at p as one word, in the machine's order: only whether any of them matches
// is ever asked.
std::uint64_t Word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// The top bit of every byte of the word that equals byte. The low seven bits of a byte are
// added apart from its top bit, so no carry crosses into the next byte.
std::uint64_t MatchBits(std::uint64_t word, char byte) {
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ (0x0101010101010101 * static_cast<unsigned char>(byte));
  return ~(((x & kLow) + kLow) | x | kLow);
}

// Whether a byte of the word may start an exponent or a radix prefix. Every letter, E and D
// among them, has the 0x40 bit, which digits, signs, points, commas and blanks lack; the radix
// prefix & is the one other byte to look for. Other letters only cost their line the full
// reading.
bool HasNumberLetter(std::uint64_t word) {
  return ((word & 0x4040404040404040) | MatchBits(word, '&')) != 0;
}

// Only an exponent, a radix prefix or some 300 digits take a number beyond the 64-bit range,
// so fields without them always read. Eight bytes are looked at together; the last word is
// the last eight bytes, which may look at some bytes twice.
constexpr std::size_t kShortFields = 300;

bool AlwaysRead(std::string_view fields) {
  if (fields.size() >= kShortFields) return false;
  if (fields.size() < 8) {
    for (const char c : fields) {
      if (HasNumberLetter(static_cast<unsigned char>(c))) return false;
    }
    return true;
  }
  bool letters = HasNumberLetter(Word(fields.data() + fields.size() - 8));
  for (std::size_t position = 0; position + 8 <= fields.size(); position += 8) {
    letters |= HasNumberLetter(Word(fields.data() + position));
  }
  return !letters;
}

// A short line fails at its missing comma, but only after the fields before it were read:
// their overflow wins.
[[noreturn]] void FailShortLine(const std::string_view* fields, int cut) {
  if (cut > 0) PointNumber(textio::ParseNumber(fields[0]));
  for (int index = 1; index < cut; ++index) textio::ParseNumber(fields[index]);
  textio::Fail(textio::kIllegalFunctionCall);
}

}  // namespace

PointRecord CutPointRecord(std::string_view rawLine, Coordinates coordinates) {
  const std::string_view line = textio::TrimBlanks(rawLine);  // tabs stay
  std::string_view fields[4];
  std::size_t start = 0;
  for (int index = 0; index < 4; ++index) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) FailShortLine(fields, index);
    fields[index] = line.substr(start, comma - start);
    start = comma + 1;
  }
  const std::int16_t number = PointNumber(textio::ParseNumber(fields[0]));
  double north = 0, east = 0, elevation = 0;
  if (coordinates == Coordinates::kRead) {
    north = textio::ParseNumber(fields[1]);
    east = textio::ParseNumber(fields[2]);
    elevation = textio::ParseNumber(fields[3]);
  } else if (coordinates == Coordinates::kCheckOnly) {
    const std::size_t northStart = fields[0].size() + 1;
    if (!AlwaysRead(line.substr(northStart, start - 1 - northStart))) {
      for (int index = 1; index < 4; ++index) textio::ParseNumber(fields[index]);
    }
  }
  return {line, number, north, east, elevation, fields[1], fields[2], fields[3]};
}

}  // namespace areacut
