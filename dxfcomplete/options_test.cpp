// The command line: both option forms, "--", and the requests that ask for nothing else.
#include "dxfcomplete/options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/test_support.h"

namespace {

using dxfcomplete::Options;

// The options of the arguments, which must let the run go on.
Options Parsed(const std::vector<std::string>& arguments) {
  Options options;
  std::ostringstream out, err;
  EXPECT_EQ(std::nullopt, dxfcomplete::ParseOptions(arguments, options, out, err)) << err.str();
  return options;
}

TEST(ParseOptions, BothFormsAndTheNames) {
  const Options options =
      Parsed({"--layers=t.ndx", "--scale", "50", "--z-from", "ELEV", "in.dxf", "out.dxf"});
  EXPECT_EQ("t.ndx", options.layers);
  EXPECT_EQ(50, options.scale);
  EXPECT_EQ("ELEV", options.zFrom);
  EXPECT_EQ("in.dxf", options.input);
  EXPECT_EQ("out.dxf", options.output);
  EXPECT_EQ(1, Parsed({"in.dxf", "out.dxf"}).scale);
  EXPECT_EQ("-odd.dxf", Parsed({"--", "-odd.dxf", "out.dxf"}).input);
  // Options with their values before "--", in both forms.
  EXPECT_EQ(50, Parsed({"--scale", "50", "--", "-odd.dxf", "out.dxf"}).scale);
  EXPECT_EQ("t.ndx", Parsed({"--layers=t.ndx", "--", "in.dxf", "out.dxf"}).layers);
  EXPECT_EQ("-", Parsed({"-", "out.dxf"}).input);  // a lone "-" is a name
  EXPECT_EQ(3, Parsed({"--scale=2", "in.dxf", "--scale", "3", "out.dxf"}).scale);  // the last
}

TEST(ParseOptions, HelpAndVersionWhateverElseIsThere) {
  const struct {
    std::vector<std::string> arguments;
    std::string begins;
  } cases[] = {
      {{"--help"}, "Usage: dxfcomplete "},
      {{"--scale", "0", "-h"}, "Usage: dxfcomplete "},
      {{"in.dxf", "--version", "--bogus"}, "dxfcomplete (Tarnel export tools) "},
  };
  for (const auto& c : cases) {
    Options options;
    std::ostringstream out, err;
    EXPECT_EQ(0, dxfcomplete::ParseOptions(c.arguments, options, out, err)) << c.begins;
    EXPECT_TRUE(out.str().starts_with(c.begins)) << out.str();
    EXPECT_EQ("", err.str());
  }
}

}  // namespace
