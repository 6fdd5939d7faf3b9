// Any point file through ReadPointRecord: every record it gives is consistent with the rules of
// the point file, and the only failures are a line it cannot cut and a point number overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/markcvt/fuzz_console.h"
#include "markcvt/point_file.h"
#include "textio/error.h"
#include "textio/text_operations.h"

namespace {

void CheckRecord(const markcvt::PointRecord& record) {
  if (record.x == 0 && record.y == 0) abort();
  const std::string& text = record.description;
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) abort();
  if (text.empty()) {
    if (record.key != markcvt::kNoDescriptionKey) abort();
  } else if (text.substr(0, 31).find('+') != std::string::npos) {
    if (record.key != markcvt::kStationKey) abort();
  } else if (record.key != textio::UpperCase(text)) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  markcvt_fuzz::ReadScratchFile(
      data, size, {textio::kIllegalFunctionCall, textio::kOverflow},
      [](textio::Console& console, int channel) {
        while (const auto record = markcvt::ReadPointRecord(console, channel)) {
          CheckRecord(*record);
        }
      });
  return 0;
}
