// The one place that looks at 64 bytes at a time: where a byte stands in a stretch of them, for
// the readers that find their line ends ahead of the lines.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textio {

// Bit i set when p[i] is the byte, for the 64 bytes from p (all of which must be readable).
inline std::uint64_t ByteMask(const char* p, char byte) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  auto marks = [&](int at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted))));
  };
  return marks(0) | marks(16) << 16 | marks(32) << 32 | marks(48) << 48;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(p[i] == byte) << i;
  return mask;
#endif
}

}  // namespace textio
