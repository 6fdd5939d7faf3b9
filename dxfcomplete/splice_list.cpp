// Splices packed as they are added.
#include "dxfcomplete/splice_list.h"

namespace dxfcomplete {

void SpliceList::Add(std::uint64_t at, std::uint32_t replaced, std::string_view value) {
  const bool newValue = !value.empty() || bytes_.empty();
  auto number = [&](std::uint64_t n) {
    for (; n >= 0x80; n >>= 7) bytes_ += static_cast<char>(n | 0x80);
    bytes_ += static_cast<char>(n);
  };
  number((at - last_) << 2 | (replaced != 0 ? 2u : 0u) | (newValue ? 1u : 0u));
  last_ = at;
  if (replaced != 0) number(replaced);
  if (newValue) {
    number(value.size());
    bytes_ += value;
  }
}

}  // namespace dxfcomplete
