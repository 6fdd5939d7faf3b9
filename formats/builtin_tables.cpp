// Look-ups in the built-in tables.
#include "formats/builtin_tables.h"

#include <algorithm>

namespace formats {

const Linetype* LinetypeOfLetter(char letter) {
  const int index = letter - 'A';
  if (index < 0 || index >= static_cast<int>(kLinetypes.size())) return nullptr;
  return &kLinetypes[static_cast<std::size_t>(index)];
}

const Linetype* LinetypeNamed(std::string_view name) {
  const auto found = std::find_if(kLinetypes.begin(), kLinetypes.end(),
                                  [&](const Linetype& type) { return type.name == name; });
  return found == kLinetypes.end() ? nullptr : &*found;
}

std::int16_t LargestLeroySizeNotAbove(double size) {
  // The first size above it: the one before that is the answer. A NaN is above no size, so it
  // finds none and takes the largest, as a size above 500 does.
  const auto greater = std::find_if(kLeroySizes.begin(), kLeroySizes.end(),
                                    [&](std::int16_t leroy) { return leroy > size; });
  if (greater == kLeroySizes.begin()) return kLeroySizes.front();
  return *(greater - 1);
}

}  // namespace formats
