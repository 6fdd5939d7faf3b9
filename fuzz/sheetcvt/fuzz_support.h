// A whole sheetcvt run on given bytes, for the fuzz targets: a console without answers and with
// the screen in memory, in a working directory of its own.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sheetcvt/sheetcvt.h"
#include "tests/test_support.h"
#include "textio/console.h"

namespace sheetcvt_fuzz {

inline void EnterWorkDirectory() {
  static bool entered = [] {
    char pattern[] = "/tmp/sheetcvt-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) abort();
    return true;
  }();
  (void)entered;
}

inline void WriteFile(const char* name, std::string_view bytes) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Runs the program unattended on SRC.TXF; it must end normally or with the error report.
inline void RunOnce() {
  textio::ConsoleSetup setup;
  setup.programName = "sheetcvt";
  setup.keyboard = std::make_unique<tarnel_test::ScriptedKeyboard>(std::vector<std::string>{});
  textio::Console console(std::move(setup));
  const int status = sheetcvt::Run(console, "SRC.TXF OUT.DXF 50");
  if (status != 0 && status != 1) abort();
}

}  // namespace sheetcvt_fuzz
