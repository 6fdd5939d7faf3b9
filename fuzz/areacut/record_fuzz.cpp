// Any line through the areacut record reader: either a record whose line is the input without
// its end blanks, or one of the two run-time errors a point line can raise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "areacut/point_record.h"
#include "textio/error.h"
#include "textio/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string trimmed = textio::TrimRight(textio::TrimLeft(raw));
  std::size_t commas = 0;
  for (char c : trimmed) commas += c == ',';
  try {
    const areacut::PointRecord record = areacut::CutPointRecord(raw);
    if (record.line != trimmed || commas < 4) std::abort();
  } catch (const textio::RuntimeError& error) {
    const std::string_view message = error.what();
    // Overflow may come from any field; a short line is the only other way to fail.
    if (message != textio::kOverflow && (message != textio::kIllegalFunctionCall || commas >= 4)) {
      std::abort();
    }
  }
  return 0;
}
