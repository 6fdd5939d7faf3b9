// The printer of a POSIX machine, named by TARNEL_PRINTER.
#include "textio/printer.h"

#include <stdio.h>

#include "textio/error.h"
#include "textio/files.h"

namespace textio {

Printer::Printer(std::string setting) : setting_(std::move(setting)) {}

Printer::~Printer() {
  if (out_ != nullptr) piped_ ? pclose(out_) : std::fclose(out_);
}

void Printer::Open() {
  if (!setting_.empty() && setting_[0] == '|') {
    // The user's own setting names the command; it runs once per page, as a print job.
    out_ = popen(setting_.c_str() + 1, "w");
    piped_ = true;
  } else {
    std::string path = setting_.empty() ? std::string("printer.txt") : ResolveFileName(setting_);
    out_ = std::fopen(path.c_str(), "ab");
    piped_ = false;
  }
  if (out_ == nullptr) Fail("Device unavailable");
}

void Printer::Write(std::string_view bytes) {
  if (out_ == nullptr) Open();
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) Fail("Device fault");
}

// A finished page reaches the printer at once: the user reads the listing while the program
// waits for the review.
void Printer::EndPage() {
  if (out_ == nullptr) return;
  if (piped_) {
    Close();
  } else if (std::fflush(out_) != 0) {
    Fail("Device fault");
  }
}

void Printer::Close() {
  if (out_ == nullptr) return;
  std::FILE* out = out_;
  out_ = nullptr;
  int result = piped_ ? pclose(out) : std::fclose(out);
  if (result != 0) Fail("Device fault");
}

}  // namespace textio
