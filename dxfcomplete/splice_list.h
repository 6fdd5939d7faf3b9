// Where --z-from puts the points' elevations: the places in the input where the writing pass
// splices an elevation group in, packed a few bytes each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dxfcomplete {

// At file offset at, the replaced bytes of the input (none: the group is added there) give way
// to the elevation group of value.
struct Splice {
  std::uint64_t at = 0;
  std::uint32_t replaced = 0;
  std::string_view value;
};

// The splices in file order, a few bytes each, so that memory stays small on the largest file:
// the distance from the one before and two flags, the bytes it replaces where it replaces any,
// and the value where it differs from the one before (an INSERT's places share one); numbers
// seven bits a byte, the last byte's top bit clear. Held in chunks of a fixed size, each splice
// whole in one, so that the list never stands twice in memory while it grows.
class SpliceList {
 public:
  // at is not before the last splice added; value empty: the last splice's.
  void Add(std::uint64_t at, std::uint32_t replaced, std::string_view value);
  // Calls take(const Splice&) for each splice in turn.
  template <typename Take>
  void ForEach(Take&& take) const {
    Splice splice;
    for (const std::string& chunk : chunks_) {
      for (std::size_t at = 0; at < chunk.size();) {
        auto number = [&] {
          std::uint64_t n = 0;
          for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(chunk[at++]);
            n |= std::uint64_t{byte & 0x7Fu} << shift;
            if (byte < 0x80) return n;
          }
        };
        const std::uint64_t head = number();
        splice.at += head >> 2;
        splice.replaced = head & 2 ? static_cast<std::uint32_t>(number()) : 0;
        if (head & 1) {
          const std::size_t size = number();
          splice.value = std::string_view(chunk).substr(at, size);
          at += size;
        }
        take(static_cast<const Splice&>(splice));
      }
    }
  }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  std::vector<std::string> chunks_;
  std::uint64_t last_ = 0;
};

}  // namespace dxfcomplete
