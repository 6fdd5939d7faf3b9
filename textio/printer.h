// The printer: a file appended to, a device, or a command that each page is piped to.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace textio {

class Printer {
 public:
  // setting as TARNEL_PRINTER holds it: empty for ./printer.txt, a path, or "|command".
  explicit Printer(std::string setting);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Sends bytes; a line holding only a form feed ends the page (and a piped job).
  // Failing to open is "Device unavailable", failing to write "Device fault".
  void Write(std::string_view bytes);
  void EndPage();
  void Close();  // flushes and closes; a failure is "Device fault"
  int column = 1;

 private:
  void Open();
  std::string setting_;
  std::FILE* out_ = nullptr;
  bool piped_ = false;
};

}  // namespace textio
