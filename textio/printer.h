// The printer: a file appended to, a device, or a command that each page is piped to.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace textio {

class FileChannels;

class Printer {
 public:
  // setting as TARNEL_PRINTER holds it: empty for ./printer.txt, a path, or "|command". A
  // printer file must not be one that the channels hold or have read ("File already open").
  Printer(std::string setting, const FileChannels& files);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Sends bytes of the line being printed, moving its column on; EndLine ends the line.
  // Failing to open is "Device unavailable", failing to write "Device fault".
  void Write(std::string_view bytes);
  void EndLine();
  int Column() const { return column_; }  // 1 after a line end
  void EndPage();  // after a line holding only a form feed: the page (and a piped job) ends
  void Close();    // flushes and closes; a failure is "Device fault"

 private:
  void Open();
  void StartCommand();
  // Closes the stream (and waits for the command); false when either failed.
  bool Finish();
  std::string setting_;
  const FileChannels& files_;
  std::FILE* out_ = nullptr;
  pid_t command_ = -1;  // the running print job of a piped printer
  int column_ = 1;
};

}  // namespace textio
