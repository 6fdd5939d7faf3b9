// The sample job with other line ends, converted in-process by all three programs as the demo
// runs them: a Unix text copy (no CR at all) and a copy ended by CRs alone give the very files
// and screens of the job as stored with CR LF, and a lone LF inside a line of a CR LF file stays
// part of that line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "areacut/areacut.h"
#include "markcvt/markcvt.h"
#include "sheetcvt/sheetcvt.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using tarnel_test::MakeScriptedConsole;
using tarnel_test::ReadFileBytes;
using tarnel_test::WriteFileBytes;

const char* const kInputs[] = {"falcon.txf", "tnacadla.ndx", "falcon.txt", "DC_LAYER",
                               "falcon.asc"};

// What a conversion of the job left: each file it wrote, and the three screens one after another.
struct JobResult {
  std::map<std::string, std::string> files;
  std::string screens;
};

std::string Replaced(std::string bytes, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = bytes.find(from, at)) != std::string::npos; at += to.size()) {
    bytes.replace(at, from.size(), to);
  }
  return bytes;
}

// Converts the sample job in a fresh folder, each input passed through `edit` first.
JobResult ConvertSampleJob(const std::function<std::string(std::string name, std::string)>& edit) {
  tarnel_test::TempDir dir;
  for (const char* name : kInputs) {
    WriteFileBytes(name, edit(name, ReadFileBytes(fs::path(EXAMPLES_DIR) / name)));
  }
  JobResult result;
  auto run = [&](auto program, const char* name, std::vector<std::string> script,
                 const std::string& commandTail, const std::string& printer = "") {
    auto console = MakeScriptedConsole(name, std::move(script), printer);
    EXPECT_EQ(0, program(*console, commandTail)) << name;
    EXPECT_EQ(0u, console.keyboard->Remaining()) << name << ": answers left over";
    result.screens += *console.log;
  };
  run(sheetcvt::Run, "sheetcvt", {}, "falcon.txf sheet.dxf 50");
  // The demo's review: edit row 17 to the layer TREE, no name check, then accept.
  run(markcvt::Run, "markcvt", {"Y", "17", "TREE", "N", "Y"},
      "falcon.txt points.dxf 50 0.08 2 MISC 1", "layers.prn");
  run(areacut::Run, "areacut", {"N", "falcon", "lot7", "lot7", "7", "4", "3", "4"}, "");
  for (const std::string& name : tarnel_test::FileNames(".")) {
    if (std::find(std::begin(kInputs), std::end(kInputs), name) == std::end(kInputs)) {
      result.files[name] = ReadFileBytes(name);
    }
  }
  return result;
}

// File by file, so that a difference names its file without printing every byte of the job.
void ExpectSameFiles(const std::map<std::string, std::string>& expected,
                     const std::map<std::string, std::string>& actual, const char* what) {
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      ADD_FAILURE() << what << ": " << name << " was not written";
    } else {
      EXPECT_TRUE(bytes == found->second) << what << ": " << name << " differs";
    }
  }
  for (const auto& [name, bytes] : actual) {
    EXPECT_TRUE(expected.count(name)) << what << ": " << name << " was written besides";
  }
}

const JobResult& StoredJob() {
  static const JobResult stored = ConvertSampleJob([](auto, std::string bytes) { return bytes; });
  return stored;
}

TEST(SampleJobLineEnds, TheJobAsStoredWritesEveryOutput) {
  for (const char* name :
       {"SHEET.DXF", "entity.sub", "POINTS.DXF", "layers.prn", "lot7.asc", "lot7.pts"}) {
    ASSERT_TRUE(StoredJob().files.count(name)) << name;
    EXPECT_GT(StoredJob().files.at(name).size(), 100u) << name;
  }
}

TEST(SampleJobLineEnds, UnixAndCarriageReturnEndsConvertAsCrLfDoes) {
  const std::pair<const char*, std::function<std::string(std::string, std::string)>> copies[] = {
      {"LF ends", [](auto, std::string bytes) { return Replaced(bytes, "\r\n", "\n"); }},
      {"CR ends", [](auto, std::string bytes) { return Replaced(bytes, "\r\n", "\r"); }},
  };
  for (const auto& [what, edit] : copies) {
    const JobResult copy = ConvertSampleJob(edit);
    EXPECT_EQ(StoredJob().screens, copy.screens) << what;
    ExpectSameFiles(StoredJob().files, copy.files, what);
  }
}

TEST(SampleJobLineEnds, ALoneLineFeedInACrLfFileStaysInItsLine) {
  constexpr std::string_view kPoint3 = "3,5096.689,10235.724,100.87,IP FOUND";
  constexpr std::string_view kPoint3Split = "3,5096.689,10235.724,100.87,IP\nFOUND";
  const JobResult split = ConvertSampleJob([&](std::string name, std::string bytes) {
    return name == "falcon.asc" ? Replaced(bytes, kPoint3, kPoint3Split) : bytes;
  });
  ASSERT_NE(std::string::npos, StoredJob().files.at("lot7.asc").find(kPoint3));
  std::map<std::string, std::string> expected = StoredJob().files;
  expected["lot7.asc"] = Replaced(expected["lot7.asc"], kPoint3, kPoint3Split);
  ExpectSameFiles(expected, split.files, "lone LF");
}

}  // namespace
