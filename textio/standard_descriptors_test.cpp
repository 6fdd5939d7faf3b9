// A real run with its standard descriptors closed: what the run opens never takes their place.
#include "textio/standard_descriptors.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace textio {
namespace {

TEST(StandardDescriptors, AClosedOneIsTheNullDeviceAndNoFileTakesItsPlace) {
  for (const char* closing : {"2>&-", "<&- >&- 2>&-", ">&-"}) {
    SCOPED_TRACE(closing);
    tarnel_test::TempDir dir;
    const auto run =
        tarnel_test::RunCommand(std::string(STANDARD_DESCRIPTORS_PROBE) + " " + closing);
    EXPECT_EQ(0, run.status);
    // Past the standard three; a test runner may leave more of its own open.
    const std::string opened = tarnel_test::ReadFileBytes("probe.out");
    ASSERT_TRUE(opened.starts_with("descriptor ")) << opened;
    EXPECT_GE(std::stoi(opened.substr(11)), 3) << opened;
  }
}

}  // namespace
}  // namespace textio
