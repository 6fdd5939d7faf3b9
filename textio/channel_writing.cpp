// Writing on a file channel: bytes gathered in the channel's block and written out when it is
// full or the channel closes, the line's column kept for the console's zones.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "textio/error.h"
#include "textio/file_errors.h"
#include "textio/files.h"

namespace textio {
namespace {

void WriteBytes(Channel& channel, std::string_view bytes);
void Flush(Channel& channel);
void WriteAll(int fd, std::string_view bytes);

}  // namespace

void FileChannels::Write(int channel, std::string_view bytes) {
  Channel& open = Get(channel);
  WriteBytes(open, bytes);
  open.writer.column += static_cast<int>(bytes.size());
}

void FileChannels::EndLine(int channel) {
  Channel& open = Get(channel);
  WriteBytes(open, "\r\n");
  open.writer.column = 1;
}

int FileChannels::Column(int channel) {
  Channel& open = Get(channel);
  if (open.reading) Fail(kBadFileMode);
  return open.writer.column;
}

// Flushes and closes the descriptor; a failure to write what was buffered is the run-time
// error. On a failure of the flush, the descriptor closes with the record.
void CloseFile(Channel& channel) {
  Flush(channel);
  const int fd = channel.fd.Release();
  const int result = fd < 0 ? 0 : close(fd);
  if (result != 0 && !channel.reading) FailErrno(errno);
}

namespace {

void WriteBytes(Channel& channel, std::string_view bytes) {
  if (channel.reading) Fail(kBadFileMode);
  WriteBuffer& writer = channel.writer;
  if (bytes.size() > writer.capacity - writer.used) {
    Flush(channel);
    if (bytes.size() > writer.capacity) {
      WriteAll(channel.fd.Get(), bytes);
      return;
    }
  }
  std::memcpy(writer.data + writer.used, bytes.data(), bytes.size());
  writer.used += bytes.size();
}

void Flush(Channel& channel) {
  WriteBuffer& writer = channel.writer;
  if (channel.reading || writer.used == 0) return;
  std::size_t used = writer.used;
  writer.used = 0;  // what failed to reach the disk is not tried a second time at close
  WriteAll(channel.fd.Get(), std::string_view(writer.data, used));
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) FailErrno(errno);
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

}  // namespace
}  // namespace textio
