// The output file: bytes written and stretches of an input copied land in order.
#include "dxfcomplete/output_file.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(OutputFile, CopiesStretchesBetweenWrites) {
  tarnel_test::TempDir temp;
  tarnel_test::WriteFileBytes("in.dxf", "0123456789abcdefghij");
  {
    dxfcomplete::InputFile input("in.dxf");
    dxfcomplete::OutputFile output("out.dxf");
    output.Write("<");
    output.CopyFrom(input, 5, 12);
    output.Write("|");
    output.CopyFrom(input, 15, 1000);  // to the end of the file, which comes sooner
    output.Write(">");
    output.Commit();
  }
  EXPECT_EQ("<56789ab|fghij>", tarnel_test::ReadFileBytes("out.dxf"));
}

}  // namespace
