// Settings from options and archivecvt.ini lines, and what is refused.
#include "archivecvt/settings.h"

#include <gtest/gtest.h>

namespace archivecvt {
namespace {

// Checks that settings texts are applied line by line and that bad values give the exact refusal
// text. The first test covers accepted input, the second a table of refused values and then
// refusals from whole texts, where the line number leads the message. Each case starts from a
// fresh Settings, so the defaults serve as the reference.
TEST(Settings, FileLinesApplyInOrderAndCommentsAreLeftOut) {
  Settings settings;
  EXPECT_EQ("", ApplySettingsFile(settings,
                                  "# job 2317\n\n scale = 20 \r\ndigits=3\n"
                                  "default-layer = topo\ncrs = EPSG:2229\n"));
  EXPECT_EQ("20", settings.scale);
  EXPECT_EQ("3", settings.digits);
  EXPECT_EQ("topo", settings.defaultLayer);
  EXPECT_EQ("EPSG:2229", settings.crs);
  // A key the text does not name keeps its default.
  EXPECT_EQ("0.08", settings.leroy);
}

TEST(Settings, ValuesThatWouldChangeACommandLineAreRefused) {
  const struct {
    const char* key;
    const char* value;
    const char* refused;
  } cases[] = {
      {"scale", "50 X", "scale must be a positive number"},
      {"scale", "0", "scale must be a positive number"},
      {"leroy", "", "leroy must be a positive number"},
      {"digits", "10", "digits must be a whole number from 0 to 9"},
      {"height-mode", "2", "height-mode must be 0 or 1"},
      {"default-layer", "MY LAYER",
       "default-layer must be a layer name of letters, digits, $, _ and -"},
      {"colour", "7", "unknown setting colour"},
  };
  for (const auto& c : cases) {
    Settings settings;
    EXPECT_EQ(c.refused, ApplySetting(settings, c.key, c.value)) << c.key << c.value;
    // The refused scale values must leave the default in place.
    EXPECT_EQ("50", settings.scale);
  }
  Settings settings;
  EXPECT_EQ("3: not a line of the form key = value",
            ApplySettingsFile(settings, "scale = 20\n#\nscale 30\n"));
  EXPECT_EQ("1: digits must be a whole number from 0 to 9",
            ApplySettingsFile(settings, "digits = two\n"));
}

}  // namespace
}  // namespace archivecvt
