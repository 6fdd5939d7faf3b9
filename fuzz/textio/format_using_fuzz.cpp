// Any format text with up to six items of any kind: a line or one of the two format errors,
// never a crash. Input: an item count, then per item a kind byte and its bytes (a text is a
// length byte and its bytes), then the format text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "textio/error.h"
#include "textio/format_using.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next value of type T from its bytes, zeros once the input is used up.
  template <class T>
  T Take() {
    unsigned char bytes[sizeof(T)] = {};
    for (std::size_t i = 0; i < sizeof(T) && position_ < size_; ++i) bytes[i] = data_[position_++];
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  std::string_view TakeText(std::size_t length) {
    length = std::min(length, size_ - position_);
    const std::string_view text(reinterpret_cast<const char*>(data_ + position_), length);
    position_ += length;
    return text;
  }
  std::string_view Rest() { return TakeText(size_ - position_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

textio::FormatItem TakeItem(Input& input) {
  switch (input.Take<std::uint8_t>() % 5) {
    case 0:
      return input.Take<std::int16_t>();
    case 1:
      return input.Take<std::int32_t>();
    case 2:
      return input.Take<float>();
    case 3:
      return input.Take<double>();
    default:
      return input.TakeText(input.Take<std::uint8_t>() % 40);
  }
}

std::string Format(std::string_view format, const std::array<textio::FormatItem, 6>& items,
                   int count) {
  const auto& i = items;
  switch (count) {
    case 0:
      return textio::FormatUsing(format, {});
    case 1:
      return textio::FormatUsing(format, {i[0]});
    case 2:
      return textio::FormatUsing(format, {i[0], i[1]});
    case 3:
      return textio::FormatUsing(format, {i[0], i[1], i[2]});
    case 4:
      return textio::FormatUsing(format, {i[0], i[1], i[2], i[3]});
    case 5:
      return textio::FormatUsing(format, {i[0], i[1], i[2], i[3], i[4]});
    default:
      return textio::FormatUsing(format, {i[0], i[1], i[2], i[3], i[4], i[5]});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const int count = input.Take<std::uint8_t>() % 7;
  std::array<textio::FormatItem, 6> items;
  for (int n = 0; n < count; ++n) items[static_cast<std::size_t>(n)] = TakeItem(input);
  const std::string_view format = input.Rest();
  try {
    const std::string line = Format(format, items, count);
    Check(count == 0 || !line.empty());
  } catch (const textio::RuntimeError& error) {
    const std::string_view message = error.what();
    Check(message == textio::kIllegalFunctionCall || message == textio::kTypeMismatch);
  }
  return 0;
}
