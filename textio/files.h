// Numbered file channels on the POSIX file system, with the DOS conventions of Tarnel file
// names and line reading. Every OS error becomes a run-time error here and nowhere else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "textio/console.h"

namespace textio {

// The path a DOS-style name stands for: "\" as "/", each component that does not exist exactly
// replaced by an existing one that differs only in case. An empty name is "Bad file name or
// number", a drive letter "Path not found".
std::string ResolveFileName(std::string_view name);

// The run-time error message for an errno of a failed file operation.
std::string_view FileErrorMessage(int error);

class FileChannels {
 public:
  FileChannels();
  ~FileChannels();

  void Open(std::string_view name, FileMode mode, int channel);
  void Close(int channel);  // flushes; a write failure is reported, the channel freed anyway
  void CloseAll();
  bool IsOpen(int channel) const;

  // Appends bytes to a channel open for writing or appending.
  void Write(int channel, std::string_view bytes);
  int& Column(int channel);  // the output column, 1 after a line end

  void ReadLine(int channel, std::string& line);
  bool AtEnd(int channel);
  std::int32_t Length(int channel);

  void DeleteMatching(std::string_view pattern);
  void DeleteExact(std::string_view name);

 private:
  class File;
  File& Get(int channel);
  std::unique_ptr<File> files_[kMaxFileChannel + 1];
};

}  // namespace textio
