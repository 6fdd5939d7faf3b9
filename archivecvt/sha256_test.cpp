// The checksum against the standard's examples and across block boundaries.
#include "archivecvt/sha256.h"

#include <gtest/gtest.h>

namespace archivecvt {
namespace {

// Checks the hasher against known digests, then checks that splitting the input does not change
// the result. Digest hashes a text in one Update and is the reference for the split runs.
std::string Digest(std::string_view bytes) {
  Sha256 hasher;
  hasher.Update(bytes);
  return hasher.HexDigest();
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", Digest(""));
  EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", Digest("abc"));
  // These 56 bytes leave no room in one 64-byte block for the padding byte and the 8-byte length,
  // so a second block is needed.
  EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
            Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
  EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
            Digest(std::string(1000000, 'a')));
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7);
  // The cuts include an empty first piece and both sides of the 64-byte block edge.
  for (std::size_t cut : {0, 1, 55, 56, 63, 64, 65, 128, 299}) {
    Sha256 hasher;
    hasher.Update(std::string_view(bytes).substr(0, cut));
    hasher.Update(std::string_view(bytes).substr(cut));
    EXPECT_EQ(Digest(bytes), hasher.HexDigest()) << cut;
  }
}

}  // namespace
}  // namespace archivecvt
