// The console's file channels: each opened by the name the program gave, which a failure on it
// names in the report's copy.
#include "textio/console.h"
#include "textio/failure_detail.h"

namespace textio {

void Console::OpenChannel(std::string_view name, FileMode mode, int channel) {
  CheckBreak();
  WithDetail([&] { files_.Open(name, mode, channel); },
             [&](const RuntimeError& error) { return FileFailureDetail(error.what(), name); });
  channelNames_[channel] = name;
}

Existence Console::OpenForExistenceTest(std::string_view name, int channel) {
  CheckBreak();
  const Existence found =
      WithDetail([&] { return files_.OpenForExistenceTest(name, channel); },
                 [&](const RuntimeError& error) { return FileFailureDetail(error.what(), name); });
  if (found == Existence::kHoldsData) channelNames_[channel] = name;
  return found;
}

// The lock is held by another run whenever the file itself could be opened for writing: the
// "Permission denied" of a file or folder that may not be written says so in its own words.
void Console::LockFile(std::string_view name) {
  CheckBreak();
  WithDetail([&] { files_.LockFile(name); },
             [&](const RuntimeError& error) { return FileFailureDetail(error.what(), name); });
}

// A failure to write what is buffered names the file; the channel is free either way.
void Console::CloseChannel(int channel) {
  CheckBreak();
  CloseNamedChannel(channel);
}

void Console::CloseNamedChannel(int channel) {
  if (lastRead_.channel() == channel) ForgetLastLine();
  if (channel < 1 || channel > kMaxFileChannel) {
    files_.Close(channel);
    return;
  }
  const std::string name = std::move(channelNames_[channel]);
  channelNames_[channel].clear();
  WithDetail([&] { files_.Close(channel); },
             [&](const RuntimeError& error) {
               return name.empty() ? std::string() : FileFailureDetail(error.what(), name);
             });
}

void Console::CloseAll() {
  CheckBreak();
  CloseEveryChannel();
}

// One channel at a time, so that a failure names its file. Every channel is closed even when
// one fails, and the first failure is the one reported, as FileChannels::CloseAll has it.
void Console::CloseEveryChannel() {
  try {
    for (int channel = 1; channel <= kMaxFileChannel; ++channel) CloseNamedChannel(channel);
  } catch (...) {
    try {
      files_.CloseAll();
    } catch (...) {
      // A later failure is not the first.
    }
    ForgetLastLine();
    for (std::string& name : channelNames_) name.clear();
    throw;
  }
}

void Console::RequireUnchanged(int channel, const FileSnapshot& first) {
  CheckBreak();
  const std::string* name = ChannelName(channel);
  if (name == nullptr) {
    files_.Snapshot(channel);  // a free channel fails as any use of it does
    return;
  }
  if (!(files_.Snapshot(channel) == first && files_.SnapshotOfName(*name) == first)) {
    FailChanged(*name);
  }
}

void Console::RequireUnchanged(std::string_view name, const FileSnapshot& first) {
  CheckBreak();
  if (!(files_.SnapshotOfName(name) == first)) FailChanged(name);
}

// Of the system's messages, the one for a read that failed: what the run reads is no longer
// what it read before, and going on would give outputs made of two different files.
void Console::FailChanged(std::string_view name) {
  RuntimeError error(kDeviceIoError);
  error.set_detail(Printable(name) + ": it changed since the run first read it");
  throw error;
}

void Console::WarnAt(int channel, std::int64_t line, std::string_view what) {
  if (!warnings_) return;
  const std::string* name = ChannelName(channel);
  std::string text = programName_ + ": " +
                     Printable(name ? std::string_view(*name) : std::string_view()) + ":" +
                     std::to_string(line) + ": warning: " + std::string(what) + "\n";
  if (screenIsTerminal_) {
    heldWarnings_ += text;
    return;
  }
  if (sink_) sink_->Flush();  // the log so far comes before the warning
  warnings_(text);
}

std::string Console::ReadLine(int channel) {
  std::string line;
  ReadLine(channel, line);
  return line;
}

std::int32_t Console::ChannelLength(int channel) {
  CheckBreak();
  return files_.Length(channel);
}

void Console::DeleteFiles(std::string_view pattern) {
  CheckBreak();
  WithDetail([&] { files_.DeleteMatching(pattern); },
             [&](const RuntimeError& error) { return FileFailureDetail(error.what(), pattern); });
}

}  // namespace textio
