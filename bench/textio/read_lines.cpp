// Reads a file line by line through the console's ReadLine, as every program reads its input,
// and prints the number of lines; read_lines.sh times it against wc -l.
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
    std::string line;
    while (!console.AtEnd(1)) {
      console.ReadLine(1, line);
      ++lines;
    }
  });
  std::printf("%ld\n", lines);
  return status;
}
