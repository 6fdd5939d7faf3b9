// A console for the markcvt fuzz targets: no keyboard, the screen in memory, and a scratch file
// that each input is written to and read back from through a file channel.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "textio/console.h"

namespace markcvt_fuzz {

class NoKeyboard : public textio::Keyboard {
 public:
  std::optional<std::string> ReadAnswer() override { return std::nullopt; }
  std::optional<std::string> ReadKey(bool) override { return std::nullopt; }
  void DiscardPending() override {}
  bool EchoesAnswers() const override { return false; }
  bool IsTerminal() const override { return false; }
};

inline textio::Console& FuzzConsole() {
  static const std::unique_ptr<textio::Console> console = [] {
    textio::ConsoleSetup setup;
    setup.programName = "markcvt";
    setup.keyboard = std::make_unique<NoKeyboard>();
    return std::make_unique<textio::Console>(std::move(setup));
  }();
  return *console;
}

// Writes the bytes to the scratch file and opens it for reading on the channel.
inline void OpenScratchFile(std::string_view bytes, int channel) {
  static const std::string path = [] {
    std::string dir = "/tmp/markcvt-fuzz-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) abort();
    return dir + "/input.txt";
  }();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  FuzzConsole().OpenChannel(path, textio::FileMode::kInput, channel);
}

}  // namespace markcvt_fuzz
