// The command line: both option forms, "--", and the requests that ask for nothing else.
#include "dxfcomplete/options.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using dxfcomplete::Options;
using dxfcomplete::ParseOptions;

TEST(ParseOptions, BothFormsAndTheNames) {
  const Options options =
      ParseOptions({"--layers=t.ndx", "--scale", "50", "--z-from", "ELEV", "in.dxf", "out.dxf"});
  EXPECT_EQ("t.ndx", options.layers);
  EXPECT_EQ(50, options.scale);
  EXPECT_EQ("ELEV", options.zFrom);
  EXPECT_EQ("in.dxf", options.input);
  EXPECT_EQ("out.dxf", options.output);
  EXPECT_EQ(1, ParseOptions({"in.dxf", "out.dxf"}).scale);
  EXPECT_EQ("-odd.dxf", ParseOptions({"--", "-odd.dxf", "out.dxf"}).input);
  EXPECT_EQ("-", ParseOptions({"-", "out.dxf"}).input);  // a lone "-" is a name
}

TEST(ParseOptions, HelpAndVersionWhateverElseIsThere) {
  EXPECT_TRUE(ParseOptions({"--help"}).help);
  EXPECT_TRUE(ParseOptions({"in.dxf", "--version", "--bogus"}).version);
}

}  // namespace
