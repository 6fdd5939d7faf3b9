// A whole sheetcvt run on given files, for the fuzz targets: a console without answers and with
// the screen in memory, in a fresh folder of its own that is removed after the run.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheetcvt/sheetcvt.h"
#include "tests/test_support.h"
#include "textio/console.h"

namespace sheetcvt_fuzz {

// The program reads and writes its files in the current folder, so each input runs in its own
// and the process is back in the fuzzer's folder between inputs, where libFuzzer's relative
// paths (the corpus, a new input) lead. A crash or a timeout is written during a run, though:
// for LLVMFuzzerInitialize, this anchors the artifact paths in the folder the fuzzer started in.
inline int AnchorArtifactPaths(int* argc, char*** argv) {
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  const std::string here = std::filesystem::current_path().string() + "/";
  bool anchored = false;
  for (int i = 0; i < *argc; ++i) {
    std::string argument = (*argv)[i];
    for (std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
      if (!argument.starts_with(flag)) continue;
      anchored = true;
      if (argument.size() == flag.size() || argument[flag.size()] != '/') {
        argument.insert(flag.size(), here);
      }
    }
    arguments.push_back(std::move(argument));
  }
  if (!anchored) arguments.push_back("-artifact_prefix=" + here);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = pointers.data();
  return 0;
}

inline void WriteFile(const char* name, std::string_view bytes) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Runs the program unattended on SRC.TXF among the given files (name and bytes); it must end
// normally or with the report of one of its own run-time errors.
inline void RunOnce(std::initializer_list<std::pair<const char*, std::string_view>> files) {
  tarnel_test::TempDir folder;
  for (const auto& [name, bytes] : files) WriteFile(name, bytes);
  textio::ConsoleSetup setup;
  setup.programName = "sheetcvt";
  setup.keyboard = std::make_unique<tarnel_test::ScriptedKeyboard>(std::vector<std::string>{});
  textio::Console console(std::move(setup));
  const int status = sheetcvt::Run(console, "SRC.TXF OUT.DXF 50");
  if (status != 0 && status != 1) abort();
  // Anything but a run-time error of the program's own is a fault of the program.
  for (int row = 1; row <= textio::kScreenRows; ++row) {
    const std::string& text = console.Screen().Row(row);
    if (text.starts_with("Internal error in ") || text.starts_with("Out of memory in ")) abort();
  }
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace sheetcvt_fuzz
