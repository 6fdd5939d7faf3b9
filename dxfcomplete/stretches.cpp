// The count of a stretch's line feeds, read in blocks of its own.
#include "dxfcomplete/stretches.h"

#include <cstring>

#include "dxfcomplete/group_reader.h"

namespace dxfcomplete {
namespace {

constexpr std::size_t kReadBytes = std::size_t{1} << 20;

}  // namespace

FeedCount CountLineFeeds(const std::string& path, std::uint64_t begin, std::uint64_t end) {
  FeedCount feeds;
  InputFile file(path);
  file.Seek(begin);
  // end must not be below begin: the unsigned difference would wrap.
  std::vector<char> block(std::min<std::uint64_t>(kReadBytes, end - begin));
  std::size_t found = 0;
  for (std::uint64_t at = begin; at < end;) {
    const std::size_t got =
        file.Read(block.data(), std::min<std::uint64_t>(block.size(), end - at));
    // A file that ends before end stops the count here; otherwise at would no longer move and the
    // loop would not finish.
    if (got == 0) break;
    const char* const data = block.data();
    // found lasts across blocks, so the second feed may stand in a later one. With begin 100 and
    // the bytes "ab\ncd\n", first becomes 102 and 105.
    for (const char* p = data; found < 2; ++p) {
      p = static_cast<const char*>(std::memchr(p, '\n', data + got - p));
      if (p == nullptr) break;
      feeds.first[found++] = at + (p - data);
    }
    feeds.count += std::count(data, data + got, '\n');
    at += got;
  }
  return feeds;
}

}  // namespace dxfcomplete
