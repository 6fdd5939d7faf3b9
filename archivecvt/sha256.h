// SHA-256 of a byte stream (FIPS 180-4), for the manifest's checksum of each source file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace archivecvt {

// Feed bytes with Update in any pieces; HexDigest ends the stream and gives the 64 lower-case
// hexadecimal digits. A hasher is used for one stream only.
class Sha256 {
 public:
  Sha256();
  void Update(std::string_view bytes);
  std::string HexDigest();

 private:
  void Compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> block_{};
  std::size_t blockUsed_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace archivecvt
