// The temporary file: a random name beside OUTPUT, created exclusively so that no other file
// is ever written over.
#include "dxfcomplete/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "textio/error.h"
#include "textio/files.h"

namespace dxfcomplete {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

fs::path Target(const std::string& output) {
  std::error_code error;
  if (fs::is_symlink(output, error)) {
    const fs::path linked = fs::canonical(output, error);
    if (!error) return linked;
  }
  return output;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

OutputFile::OutputFile(const std::string& output) : name_(output), target_(Target(output)) {
  std::random_device random;
  const fs::path folder = target_.parent_path();
  int error = 0;
  for (int attempt = 0; attempt < 16 && descriptor_ < 0; ++attempt) {
    std::string name(1, '.');  // built by appends: GCC 12 misreads "..." + std::string
    name.append(target_.filename().string()).append(".");
    name.append(std::to_string(random() % 1000000)).append(".tmp");
    temporary_ = folder / name;
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    error = errno;
    if (descriptor_ < 0 && error != EEXIST) break;
  }
  if (descriptor_ < 0) {
    textio::Fail("cannot write " + name_ + ": " + std::string(textio::FileErrorMessage(error)));
  }
  buffer_.resize(kBufferSize);
}

OutputFile::~OutputFile() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);
  std::error_code ignored;  // the failure being reported already matters more
  fs::remove(temporary_, ignored);
}

void OutputFile::FailWrite(int error) const {
  textio::Fail("cannot write " + name_ + ": " + std::string(textio::FileErrorMessage(error)));
}

void OutputFile::WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t part = ::write(descriptor_, bytes.data(), bytes.size());
    if (part < 0 && errno == EINTR) continue;
    if (part < 0) FailWrite(errno);
    bytes.remove_prefix(static_cast<std::size_t>(part));
  }
}

void OutputFile::Flush() {
  WriteOut({buffer_.data(), used_});
  used_ = 0;
}

void OutputFile::WriteLarge(std::string_view bytes) {
  Flush();
  if (bytes.size() < buffer_.size()) {
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    used_ = bytes.size();
  } else {
    WriteOut(bytes);
  }
}

void OutputFile::CopyFrom(InputFile& input, std::uint64_t begin, std::uint64_t end) {
  Flush();
  while (begin < end) {
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), end - begin));
    const std::size_t got = input.ReadAt(buffer_.data(), size, begin);
    if (got == 0) return;
    WriteOut({buffer_.data(), got});
    begin += got;
  }
}

void OutputFile::Commit() {
  std::error_code error;
  const fs::file_status existing = fs::status(target_, error);
  if (!error && fs::exists(existing)) {
    fs::permissions(temporary_, existing.permissions(), error);
  }
  Flush();
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) {
    const int closeError = errno;
    fs::remove(temporary_, error);
    FailWrite(closeError);
  }
  fs::rename(temporary_, target_, error);
  if (error) {
    const int renameError = error.value();
    fs::remove(temporary_, error);
    FailWrite(renameError);
  }
}

}  // namespace dxfcomplete
