// Reads a file line by line through the console's ReadLine, each line copied into a text of its
// own, and prints the number of lines; read_lines.sh times it against wc -l.
#include <cstdio>
#include <string>

#include "tests/test_support.h"
#include "textio/console.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_lines FILE\n");
    return 2;
  }
  auto run = tarnel_test::MakeScriptedConsole("read_lines", {});
  textio::Console& console = *run;
  long lines = 0;
  int status = console.Run([&] {
    console.OpenChannel(argv[1], textio::FileMode::kInput, 1);
    // Counted in a local, as wc counts in a register: the captured total is written once.
    std::string line;
    long count = 0;
    while (!console.AtEnd(1)) {
      console.ReadLine(1, line);
      ++count;
    }
    lines = count;
  });
  std::printf("%ld\n", lines);
  return status;
}
