// Entities counted in a DXF file's ENTITIES section only.
#include "archivecvt/dxf_count.h"

#include <gtest/gtest.h>

namespace archivecvt {
namespace {

TEST(CountEntities, PartsOfAnEntityAndOtherSectionsAreNotCounted) {
  const std::string dxf =
      "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  0\r\nCIRCLE\r\n  0\r\nENDBLK\r\n"
      "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n"
      "  0\r\nINSERT\r\n  0\r\nATTRIB\r\n  0\r\nATTRIB\r\n  0\r\nSEQEND\r\n  0\r\nPOLYLINE\r\n"
      "  0\r\nVERTEX\r\n  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  EXPECT_EQ(3, CountEntities(dxf));
  EXPECT_EQ(1, CountInserts(dxf));
  EXPECT_EQ(0, CountEntities(""));
  // A value line that reads "0" is not a group code.
  EXPECT_EQ(1, CountEntities("0\nSECTION\n2\nENTITIES\n8\n0\n0\nLINE\n0\nENDSEC\n"));
}

}  // namespace
}  // namespace archivecvt
