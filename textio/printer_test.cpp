// The printer file and command: a file the run has read is refused, a command starts clean.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/test_support.h"
#include "textio/console.h"
#include "textio/dos_names.h"
#include "textio/files.h"

namespace textio {
namespace {

namespace fs = std::filesystem;
using tarnel_test::FailureOf;
using tarnel_test::ReadFileBytes;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

TEST(PrinterFile, AFileTheRunHasReadIsRefusedUntouched) {
  TempDir dir;
  WriteFileBytes("falcon.txt", "PT,NORTH\r\n");
  for (const char* setting : {"falcon.txt", "FALCON.TXT", "./falcon.txt"}) {
    auto run = tarnel_test::MakeScriptedConsole("prog", {}, setting);
    Console& console = *run;
    EXPECT_EQ(1, console.Run([&] {
      console.OpenChannel("falcon.txt", FileMode::kInput, 1);
      console.ReadLine(1);
      console.CloseAll();
      console.WriteLine(kPrinter, "Layer No.");
    }));
    EXPECT_EQ(std::vector<std::string>{"File already open in prog"}, run.LogLines()) << setting;
  }
  EXPECT_EQ("PT,NORTH\r\n", ReadFileBytes("falcon.txt"));
}

// What a print job finds: the signals its shell ignores, as /proc shows them.
TEST(PrinterCommand, StartsWithEverySignalAtItsDefault) {
  TempDir dir;
  // The programs ignore a closed pipe themselves, and a shell may start them with Ctrl+C
  // ignored; the job must inherit neither.
  auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
  auto previousInterrupt = std::signal(SIGINT, SIG_IGN);
  auto run = tarnel_test::MakeScriptedConsole(
      "prog", {}, "|cat >/dev/null; grep SigIgn /proc/$$/status >ignored.txt");
  Console& console = *run;
  const int status = console.Run([&] { console.WriteLine(kPrinter, "page"); });
  std::signal(SIGPIPE, previousPipe);
  std::signal(SIGINT, previousInterrupt);
  ASSERT_EQ(0, status);
  const std::string line = ReadFileBytes("ignored.txt");
  ASSERT_EQ(0u, line.find("SigIgn:")) << line;
  const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(0u, ignored & (1ull << (SIGPIPE - 1))) << line;
  EXPECT_EQ(0u, ignored & (1ull << (SIGINT - 1))) << line;
}

}  // namespace
}  // namespace textio
