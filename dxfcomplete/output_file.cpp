// The temporary file: a random name beside OUTPUT, created exclusively so that no other file
// is ever written over.
#include "dxfcomplete/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "dxfcomplete/interrupt.h"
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
  buffer_.resize(kBufferSize);  // before the file: running out of memory leaves none behind
  std::random_device random;
  const fs::path folder = target_.parent_path();
  int error = 0;
  for (int attempt = 0; attempt < 16 && file_ == nullptr; ++attempt) {
    std::string name(1, '.');  // built by appends: GCC 12 misreads "..." + std::string
    name.append(target_.filename().string()).append(".");
    name.append(std::to_string(random() % 1000000)).append(".tmp");
    temporary_ = folder / name;
    file_ = std::fopen(temporary_.c_str(), "wbx");
    error = errno;
    if (file_ == nullptr && error != EEXIST) break;
  }
  if (file_ == nullptr) {
    textio::Fail("cannot write " + name_ + ": " + std::string(textio::FileErrorMessage(error)));
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the buffer here serves; no second copy
  RemoveOnSignal(temporary_.c_str());
}

OutputFile::~OutputFile() {
  RemoveOnSignal(nullptr);
  if (file_ == nullptr) return;
  std::fclose(file_);
  std::error_code ignored;  // the failure being reported already matters more
  fs::remove(temporary_, ignored);
}

void OutputFile::FailWrite(int error) const {
  textio::Fail("cannot write " + name_ + ": " + std::string(textio::FileErrorMessage(error)));
}

void OutputFile::Flush() {
  if (std::fwrite(buffer_.data(), 1, used_, file_) != used_) FailWrite(errno);
  used_ = 0;
}

void OutputFile::WriteLarge(std::string_view bytes) {
  Flush();
  if (bytes.size() < buffer_.size()) {
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    used_ = bytes.size();
  } else if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    FailWrite(errno);
  }
}

void OutputFile::Commit() {
  std::error_code error;
  const fs::file_status existing = fs::status(target_, error);
  const bool replacing = !error && fs::exists(existing);
  if (replacing) fs::permissions(temporary_, existing.permissions(), error);
  Flush();
  std::FILE* const file = file_;
  file_ = nullptr;
  // An OUTPUT that replaces an old one is on the disk before the rename, so a crash between
  // them never leaves an empty file where a whole old one stood. A new OUTPUT has nothing to
  // lose, and its run does not wait for the whole drawing to reach the disk.
  const bool synced = std::fflush(file) == 0 && (!replacing || fsync(fileno(file)) == 0);
  const int syncError = errno;
  if (std::fclose(file) != 0 || !synced) {
    const int closeError = synced ? errno : syncError;
    fs::remove(temporary_, error);
    FailWrite(closeError);
  }
  fs::rename(temporary_, target_, error);
  if (error) {
    const int renameError = error.value();
    fs::remove(temporary_, error);
    FailWrite(renameError);
  }
  RemoveOnSignal(nullptr);
}

}  // namespace dxfcomplete
