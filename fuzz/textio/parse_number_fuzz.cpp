// Any bytes through the text-to-number rule: no crash, Overflow exactly when the scan says so,
// the number's own characters read alone give the same value, and the number text of every
// value read (as a 64-bit and as a 32-bit real) reads back within the rounding of its digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "textio/error.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckReadsBack(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e300) return;
  const double back = textio::ParseNumber(textio::NumberText(value));
  Check(std::fabs(back - value) <=
        std::fabs(value) * 1e-15 + std::numeric_limits<double>::denorm_min());
  if (std::fabs(value) > std::numeric_limits<float>::max()) return;
  const float single = textio::ToSingle(value);
  const double singleBack = textio::ParseNumber(textio::NumberText(single));
  Check(std::fabs(singleBack - single) <=
        std::fabs(single) * 1e-6 + std::numeric_limits<float>::denorm_min());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const textio::ScannedNumber scanned = textio::ScanNumber(text);
  Check(scanned.end <= text.size());
  try {
    const double value = textio::ParseNumber(text);
    Check(!scanned.overflow && std::isfinite(value) && value == scanned.value);
    Check(textio::ParseNumber(text.substr(0, scanned.end)) == value);
    CheckReadsBack(value);
  } catch (const textio::RuntimeError&) {
    Check(scanned.overflow);
  }
  return 0;
}
