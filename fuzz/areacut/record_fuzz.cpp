// Any line through the areacut record reader in each of its forms: either a record whose line is
// the input without its end blanks, or one of the two run-time errors a point line can raise.
// Checking a line fails exactly where reading it fails; cutting only its texts fails where the
// cut fails and gives texts that read to the values reading gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "formats/point_line.h"
#include "textio/error.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace {

struct Outcome {
  std::optional<formats::PointView> record;
  std::string message;  // the run-time error when there is no record
};

Outcome Cut(std::string_view raw, formats::Coordinates coordinates) {
  try {
    return {formats::CutPointRecord(raw, coordinates), ""};
  } catch (const textio::RuntimeError& error) {
    return {std::nullopt, error.what()};
  }
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using formats::Coordinates;
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string trimmed(textio::TrimBlanks(raw));
  std::size_t commas = 0;
  for (char c : trimmed) commas += c == ',';

  const Outcome read = Cut(raw, Coordinates::kRead);
  const Outcome checked = Cut(raw, Coordinates::kCheckOnly);
  const Outcome texts = Cut(raw, Coordinates::kTextsOnly);
  if (read.record) {
    Require(read.record->line == trimmed && commas >= 4);
  } else {
    // Overflow may come from any field; a short line is the only other way to fail.
    Require(read.message == textio::kOverflow ||
            (read.message == textio::kIllegalFunctionCall && commas < 4));
  }

  Require(checked.message == read.message);
  if (read.record) Require(checked.record->number == read.record->number);

  if (texts.record) {
    // A value that overflows is not read by the cut alone, so reading may still fail there.
    Require(texts.record->line == trimmed && commas >= 4);
    if (read.record) {
      Require(texts.record->number == read.record->number);
      Require(textio::ParseNumber(texts.record->northText) == read.record->north);
      Require(textio::ParseNumber(texts.record->eastText) == read.record->east);
      Require(textio::ParseNumber(texts.record->elevationText) == read.record->elevation);
    } else {
      Require(read.message == textio::kOverflow);
    }
  } else {
    Require(texts.message == read.message);
  }
  return 0;
}
