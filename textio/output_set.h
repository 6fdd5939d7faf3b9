// The outputs of a modern command's run, written under temporary names beside them and put in
// place together once every one is whole: a run that fails, or that a signal ends, leaves each
// OUTPUT as it was and no temporary file behind. One output is a set of one; a Shapefile's
// .shp/.shx/.dbf/.prj/.cpg are a set of five committed together.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textio/file_identity.h"

namespace textio {

// One output of a set: its temporary file, and a buffered writer on it where it was asked for.
class StagedFile {
 public:
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& Name() const { return name_; }  // as the user gave it
  // Where the bytes go until the commit: for a library that writes files by name. Its last
  // extension is the output's, and the outputs of one set share its stem, so that a library
  // that makes side files beside it (a Shapefile's) makes them under the set's other names.
  const std::string& TemporaryPath() const { return temporary_; }

  // Appends bytes to a file opened with a writer (see OutputSpec::writer). A write failure is
  // the run-time error "cannot write NAME: <reason>".
  void Write(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_) {  // most writes: a copy into the buffer, no call
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      WriteLarge(bytes);
    }
  }

 private:
  friend class OutputSet;
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  StagedFile() = default;
  void WriteLarge(std::string_view bytes);
  void Flush();

  std::string name_;
  std::string target_;     // the file to put in place: OUTPUT, or where its links lead
  std::string temporary_;  // registered for removal on a signal while this file exists
  bool replace_ = false;   // an existing file may be replaced
  int fd_ = -1;            // the writer's descriptor; -1 for a name-only output
  std::string existsHint_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;  // of buffer_: none without a writer
  std::size_t used_ = 0;
  int slot_ = -1;  // in the signal's list of temporary files
};

// What an output is and how it may be written.
struct OutputSpec {
  std::string name;        // the path, as the user gave it; messages name it so
  bool replace = true;     // false: an existing OUTPUT is refused (existsHint says what to do)
  bool writer = true;      // false: only the temporary name, for a library that creates the file
  std::string existsHint;  // appended to the refusal of an existing OUTPUT, e.g. a flag to give
};

class OutputSet {
 public:
  OutputSet();
  ~OutputSet();  // removes every temporary file unless Commit has put it in place
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // A file the run reads, by its path (a missing one is no input) or its identity; an output
  // that reaches it by any name or link is refused. Register inputs before the outputs.
  void AddInput(const std::string& path, std::string name);
  void AddInput(FileIdentity identity, std::string name);

  // Checks an output and makes its temporary file beside it (beside the file its links lead
  // to), before anything is written. Refused with a run-time error naming it: an existing name
  // that is not a regular file or a link to one; a file that is one of the inputs or another
  // output of the set; an existing file when request.replace is false; an OS failure, as
  // "cannot write NAME: <reason>". The file stays valid until the set is destroyed.
  StagedFile& Add(const OutputSpec& request);

  // Writes out what is buffered and puts every output in its place: a new one by a rename, one
  // that replaces a file after it has reached the disk, by a rename that keeps the old file's
  // permissions or, where the old file has other links or another owner, by a copy into it that
  // keeps them. A failure removes the temporary files not yet in place and is reported.
  void Commit();

 private:
  struct Input {
    FileIdentity identity;
    std::string name;
  };
  void Check(const StagedFile& file) const;
  void PutInPlace(StagedFile& file);
  std::vector<Input> inputs_;
  std::vector<std::unique_ptr<StagedFile>> files_;
  std::string token_;  // the part of the temporary names that the set shares
};

// SIGINT, SIGTERM and SIGHUP (each one the run started with ignored stays ignored) remove the
// temporary files of every set, then end the process by the signal as it would have. For the
// modern commands' main; the DOS programs' console turns the same signals into "*Break*".
void RemoveTemporariesOnSignals();

}  // namespace textio
