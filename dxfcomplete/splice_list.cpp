// Splices packed as they are added.
#include "dxfcomplete/splice_list.h"

#include <algorithm>

namespace dxfcomplete {

void SpliceList::Add(std::uint64_t at, std::uint32_t replaced, std::string_view value) {
  const bool newValue = !value.empty() || chunks_.empty();
  char numbers[30];  // three numbers of at most ten bytes
  std::size_t size = 0;
  auto number = [&](std::uint64_t n) {
    for (; n >= 0x80; n >>= 7) numbers[size++] = static_cast<char>(n | 0x80);
    numbers[size++] = static_cast<char>(n);
  };
  // The distance shares its number with the flags: 200 bytes past the last splice, nothing
  // replaced and a new value make 200 * 4 + 1 = 801, stored low bits first as A1 06.
  number((at - last_) << 2 | (replaced != 0 ? 2u : 0u) | (newValue ? 1u : 0u));
  last_ = at;
  if (replaced != 0) number(replaced);
  if (newValue) number(value.size());
  const std::size_t whole = size + (newValue ? value.size() : 0);
  // A splice longer than kChunk gets a chunk of its own size; reserving up front means no later
  // append reallocates it.
  if (chunks_.empty() || chunks_.back().size() + whole > kChunk) {
    chunks_.emplace_back().reserve(std::max(kChunk, whole));
  }
  chunks_.back().append(numbers, size);
  if (newValue) chunks_.back().append(value);
}

}  // namespace dxfcomplete
