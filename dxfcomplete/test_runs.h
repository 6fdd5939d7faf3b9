// Whole runs of dxfcomplete in the process, and the completed file read back, for its tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dxfcomplete/dxfcomplete.h"
#include "tests/test_support.h"

namespace dxfcomplete_test {

namespace fs = std::filesystem;
using tarnel_test::DataDir;
using tarnel_test::ReadFileBytes;
using tarnel_test::RunCommand;

struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome RunWith(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = dxfcomplete::Run(arguments, out, err);
  return {status, out.str(), err.str()};
}

inline fs::path CasesDir() { return DataDir() / "dxfcomplete"; }

inline bool IsDxfName(const std::string& name) {
  return name.size() > 4 && (name.ends_with(".dxf") || name.ends_with(".DXF"));
}

// The completed file opens on its own in ezdxf and GDAL, with the entities of its input (of an
// input cut off, which no reader takes, not compared).
inline void ExpectWholeDrawing(const fs::path& completed, const fs::path& input,
                               std::string_view zTag) {
  if (tarnel_test::PythonWithEzdxf().empty()) {
    std::printf("[ SKIPPED  ] ezdxf is not installed; %s not read back\n", completed.c_str());
    return;
  }
  const std::string checker = (fs::path(TARNEL_SOURCE_DIR) / "tools" / "check_dxf.py").string();
  std::string command = tarnel_test::PythonWithEzdxf() + " '" + checker + "' --complete";
  if (ReadFileBytes(input).ends_with("EOF\r\n")) {
    command += " --same-as '" + fs::absolute(input).string() + "'";
  }
  if (!zTag.empty()) command += " --z-from " + std::string(zTag);
  const auto read = RunCommand(command + " '" + fs::absolute(completed).string() + "' 2>&1");
  EXPECT_TRUE(read.status == 0 || read.status == 77) << read.output;
}

}  // namespace dxfcomplete_test
