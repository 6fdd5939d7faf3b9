// Shortest fixed texts: an exact integer path for the values survey files hold (a few decimals,
// magnitudes far below 2^31), std::to_chars for the rest.
#include "pointexport/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pointexport {
namespace {

constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
constexpr int kFastDecimals = 6;
// Below 2^31 a double's spacing is at most 2^-22, finer than 10^-6: at most one text with d <= 6
// decimals reads back as the value, and v * 10^d is within 0.36 of its digits m, so rounding finds
// them. m / 10^d, both exact, is the correctly rounded quotient, the value the text reads back as.
constexpr double kFastLimit = 2147483648.0;

// The digits of m with a point before the last `decimals` of them (and a 0 before the point if
// no other digit stands there), at out: written from the last digit back into a store of their own.
char* WriteScaled(std::uint64_t m, int decimals, char* out) {
  char digits[32];
  char* first = digits + sizeof digits;
  for (int place = 0; place < decimals; ++place, m /= 10)
    *--first = static_cast<char>('0' + m % 10);
  if (decimals > 0) *--first = '.';
  do {
    *--first = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  const std::size_t count = static_cast<std::size_t>(digits + sizeof digits - first);
  return static_cast<char*>(std::memcpy(out, first, count)) + count;
}

}  // namespace

char* WriteNumberText(double value, char* out) {
  const double magnitude = std::fabs(value);
  char* const last = out + kNumberTextRoom;
  if (!std::isfinite(value) || magnitude >= 1e15 || (magnitude != 0 && magnitude < 1e-6)) {
    return std::to_chars(out, last, value).ptr;
  }
  if (magnitude < kFastLimit) {
    for (int decimals = 0; decimals <= kFastDecimals; ++decimals) {
      // Rounded by adding a half: exact below 2^51, and m is far from a tie.
      const auto m = static_cast<std::uint64_t>(magnitude * kPowers[decimals] + 0.5);
      if (static_cast<double>(m) / kPowers[decimals] == magnitude) {
        if (std::signbit(value)) *out++ = '-';
        return WriteScaled(m, decimals, out);
      }
    }
  }
  return std::to_chars(out, last, value, std::chars_format::fixed).ptr;
}

}  // namespace pointexport
