// A source whose data ends by a Ctrl+Z at the start of a read block, right after a record's
// line: the line kept across the end test is written again as it was, and nothing after the
// Ctrl+Z reaches entity.sub or the DXF file.
#include <gtest/gtest.h>

#include "sheetcvt/sheetcvt.h"
#include "tests/test_support.h"

namespace sheetcvt {
namespace {

constexpr std::size_t kBlock = 32 * 1024;  // what a channel reads at a time

// A header, lines outside any record, and an arc record cut short after its first payload
// line, whose CR LF are the last bytes of the first read block.
std::string SourceFillingOneBlock() {
  std::string bytes = "Drawing scale: 50\r\nUnits (1 = feet): 1\r\n";
  const std::string record = "ET:\r\nAR:\r\nLayer: CL\r\n";
  while (bytes.size() + 64 + record.size() < kBlock) bytes += std::string(60, '-') + "\r\n";
  bytes += std::string(kBlock - bytes.size() - record.size() - 2, '-') + "\r\n" + record;
  return bytes;
}

struct Outputs {
  std::string entities;
  std::string dxf;
};

Outputs Convert(const std::string& source) {
  tarnel_test::TempDir dir;
  tarnel_test::WriteDosLines("tnacadla.ndx",
                             tarnel_test::ReadDataLines(tarnel_test::DataDir() /
                                                        "sheetcvt/lines_and_arcs/in/tnacadla.ndx"));
  tarnel_test::WriteFileBytes("src.txf", source);
  auto console = tarnel_test::MakeScriptedConsole("sheetcvt", {});
  EXPECT_EQ(0, sheetcvt::Run(*console, "src.txf out.dxf 50"));
  return {tarnel_test::ReadFileBytes("entity.sub"), tarnel_test::ReadFileBytes("OUT.DXF")};
}

TEST(SourceEnd, NothingAfterACtrlZAtABlockStartReachesTheOutputs) {
  const std::string source = SourceFillingOneBlock();
  ASSERT_EQ(kBlock, source.size());
  const Outputs ended = Convert(source);
  EXPECT_EQ(0u, ended.entities.find("AR:\r\nLayer: CL\r\nLayer: CL\r\n"));
  std::string after = "\x1a";
  while (after.size() < 2 * kBlock) after += "AFTER THE END ";
  const Outputs cut = Convert(source + after);
  EXPECT_EQ(ended.entities, cut.entities);
  EXPECT_EQ(ended.dxf, cut.dxf);
  EXPECT_EQ(std::string::npos, cut.entities.find("AFTER"));
}

}  // namespace
}  // namespace sheetcvt
