// A console for the markcvt fuzz targets: no keyboard, the screen in memory, and a scratch file
// that each input is written to and read back from through a file channel.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "tests/test_support.h"
#include "textio/console.h"

namespace markcvt_fuzz {

inline textio::Console& FuzzConsole() {
  static const std::unique_ptr<textio::Console> console = [] {
    textio::ConsoleSetup setup;
    setup.programName = "markcvt";
    setup.keyboard = std::make_unique<tarnel_test::ScriptedKeyboard>(std::vector<std::string>{});
    return std::make_unique<textio::Console>(std::move(setup));
  }();
  return *console;
}

// The scratch file's folder: made before the first input, removed when the fuzzer exits.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "markcvt-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

inline const std::string& ScratchPath() {
  static const ScratchFolder folder;
  static const std::string path = (folder.path / "input.txt").string();
  return path;
}

// Writes the input to the scratch file, opens it on channel 1 and hands the console and the
// channel to read; a run-time error it raises must carry one of the allowed messages.
template <class Read>
void ReadScratchFile(const std::uint8_t* data, std::size_t size,
                     std::initializer_list<std::string_view> allowed, Read read) {
  const std::string& path = ScratchPath();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  textio::Console& console = FuzzConsole();
  constexpr int kChannel = 1;
  console.OpenChannel(path, textio::FileMode::kInput, kChannel);
  try {
    read(console, kChannel);
  } catch (const textio::RuntimeError& error) {
    if (std::find(allowed.begin(), allowed.end(), std::string_view(error.what())) ==
        allowed.end()) {
      abort();
    }
  }
  console.CloseAll();
}

}  // namespace markcvt_fuzz
