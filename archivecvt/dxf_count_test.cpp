// Entities counted in a DXF file's ENTITIES section only.
#include "archivecvt/dxf_count.h"

#include <gtest/gtest.h>

#include <string>

namespace archivecvt {
namespace {

const std::string kDrawing =
    "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  0\r\nCIRCLE\r\n  0\r\nENDBLK\r\n"
    "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n"
    "  0\r\nINSERT\r\n  0\r\nATTRIB\r\n  0\r\nATTRIB\r\n  0\r\nSEQEND\r\n  0\r\nPOLYLINE\r\n"
    "  0\r\nVERTEX\r\n  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

TEST(CountEntities, PartsOfAnEntityAndOtherSectionsAreNotCounted) {
  EXPECT_EQ(3, CountEntities(kDrawing));
  EXPECT_EQ(1, CountInserts(kDrawing));
  EXPECT_EQ(0, CountEntities(""));
  // A value line that reads "0" is not a group code.
  EXPECT_EQ(1, CountEntities("0\nSECTION\n2\nENTITIES\n8\n0\n0\nLINE\n0\nENDSEC\n"));
}

// Whichever byte a read's piece ends on, even inside "\r\n", the counts are the same.
TEST(DxfCounter, CountsTheSameWhereverThePiecesAreCut) {
  struct Case {
    std::string dxf;
    long long entities;
    long long inserts;
  };
  const Case cases[] = {
      {kDrawing, 3, 1},
      // The last line without its line end still counts; nothing after ENDSEC does.
      {"0\nSECTION\n2\nENTITIES\n0\nINSERT", 1, 1},
      {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nLINE\n", 0, 0},
  };
  for (const Case& test : cases) {
    for (std::size_t cut = 0; cut <= test.dxf.size(); ++cut) {
      for (const auto& [counted, expected] :
           {std::pair{DxfCounter::Counted::kEntities, test.entities},
            std::pair{DxfCounter::Counted::kInserts, test.inserts}}) {
        DxfCounter counter(counted);
        counter.Feed(std::string_view(test.dxf).substr(0, cut));
        counter.Feed(std::string_view(test.dxf).substr(cut));
        EXPECT_EQ(expected, counter.Finish()) << "cut at " << cut << " of " << test.dxf;
      }
    }
    DxfCounter byteByByte(DxfCounter::Counted::kEntities);
    for (const char c : test.dxf) byteByByte.Feed(std::string_view(&c, 1));
    EXPECT_EQ(test.entities, byteByByte.Finish()) << test.dxf;
  }
}

}  // namespace
}  // namespace archivecvt
