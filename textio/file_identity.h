// A file as the file system knows it (device and inode), whatever name or link reaches it: how
// textio tells that an output would reach a file the run reads or holds.
#pragma once

#include <cstdint>

struct stat;

namespace textio {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity that stat(2) or fstat(2) gave.
FileIdentity IdentityOf(const struct stat& info);

}  // namespace textio
