// The output of a run: written to a new file beside OUTPUT and put in its place by a rename
// at the end, so that a run that fails leaves an existing OUTPUT as it was.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dxfcomplete {

class OutputFile {
 public:
  // Creates the temporary file beside output (beside the file a link names). Failing: a
  // run-time error naming output.
  explicit OutputFile(const std::string& output);
  ~OutputFile();  // removes the temporary file unless Commit has run
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes) {
    // Groups of a few bytes are most of what is written: a copy into the buffer, no call.
    if (bytes.size() <= buffer_.size() - used_) {
      std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      WriteLarge(bytes);
    }
  }
  // Writes out what is buffered, waits until it is on the disk, and renames the file to OUTPUT,
  // with the permissions an existing OUTPUT had.
  void Commit();

 private:
  void WriteLarge(std::string_view bytes);
  void Flush();
  [[noreturn]] void FailWrite(int error) const;
  std::string name_;
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// Whether the two names reach one file (device and inode, whatever the spelling or link).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace dxfcomplete
