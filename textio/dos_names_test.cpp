// DOS-style names on a file system that tells case apart: resolving, wildcards, folder lists.
#include "textio/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"
#include "textio/files.h"

namespace textio {
namespace {

using tarnel_test::FailureOf;
using tarnel_test::ReadFileBytes;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

TEST(DosNames, CaseBlindBackslashesAndReplacement) {
  TempDir dir;
  std::filesystem::create_directory("Jobs");
  WriteFileBytes("Jobs/Lot12.txf", "x\r\n");
  FileChannels files;
  files.Open("JOBS\\LOT12.TXF", FileMode::kInput, 1);
  std::string line;
  files.ReadLine(1, line);
  EXPECT_EQ("x", line);
  files.Close(1);
  // Creating OUT.DXF replaces out.dxf rather than making a second file beside it.
  WriteFileBytes("out.dxf", "old");
  files.Open("OUT.DXF", FileMode::kOutput, 2);
  files.Write(2, "new");
  files.Close(2);
  EXPECT_EQ("new", ReadFileBytes("out.dxf"));
  EXPECT_FALSE(std::filesystem::exists("OUT.DXF") &&
               !std::filesystem::equivalent("OUT.DXF", "out.dxf"));
}

TEST(DosNames, ResolvedPaths) {
  TempDir dir;
  std::filesystem::create_directories("Jobs/Lot7");
  for (const char* name : {"Jobs/Lot7/Sheet.txf", "Jobs/both.txt", "Jobs/BOTH.TXT", "Jobs/Mix.a",
                           "Jobs/MIX.A2", "Jobs/mIx.b", "Jobs/MiX.B", "caf\xc3\xa9.txt"}) {
    WriteFileBytes(name, "");
  }
  const std::pair<std::string, std::string> cases[] = {
      {"jobs\\lot7\\SHEET.TXF", "Jobs/Lot7/Sheet.txf"},
      {"Jobs/Lot7/Sheet.txf", "Jobs/Lot7/Sheet.txf"},  // as spelled, when it exists so
      {"JOBS\\both.txt", "Jobs/both.txt"},             // an exact component beats a case match
      {"jobs/BOTH.TXT", "Jobs/BOTH.TXT"},
      {"jobs/mix.B", "Jobs/MiX.B"},  // of two that differ only in case, the first in byte order
      {"jobs/mix.a2", "Jobs/MIX.A2"},
      {"jobs/new.dxf", "Jobs/new.dxf"},  // a missing file keeps its spelling in a found folder
      {"nodir\\Lot7\\x", "nodir/Lot7/x"},
      {"JOBS\\.\\LOT7\\..\\LOT7\\sheet.txf", "Jobs/./Lot7/../Lot7/Sheet.txf"},
      {"jobs\\\\lot7", "Jobs/Lot7"},  // an empty component is dropped
      {"jobs\\lot7\\", "Jobs/Lot7/"},
      {"CAF\xc3\xa9.TXT", "caf\xc3\xa9.txt"},
      {"CAF\xc3\x89.TXT", "CAF\xc3\x89.TXT"},  // only ASCII letters have a case
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(path, ResolveFileName(name)) << name;
  const std::string absolute = std::filesystem::current_path().string() + "/JOBS/LOT7";
  EXPECT_EQ(std::filesystem::current_path().string() + "/Jobs/Lot7", ResolveFileName(absolute));
}

TEST(DosNames, NamesThatNameNothing) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "Bad file name or number"},
      {std::string("a\0b", 3), "Bad file name"},
      {"C:\\DATA\\A.TXF", "Path not found"},
      {"c:a.txf", "Path not found"},
      {"Z:", "Path not found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.second, FailureOf([&] { ResolveFileName(c.first); })) << c.first;
  }
  EXPECT_EQ("1:", ResolveFileName("1:"));  // a digit is no drive
}

TEST(DosNames, Wildcards) {
  const std::tuple<std::string_view, std::string_view, bool> cases[] = {
      {"*.sub", "a.sub", true}, {"*.sub", "B.SUB", true},
      {"*.SUB", "x.sub", true}, {"*.sub", "a.sub.txt", false},
      {"*.sub", ".sub", true},  {"*", "", true},
      {"*", "anything", true},  {"", "", true},
      {"", "a", false},         {"?.txt", "c.txt", true},
      {"?.txt", ".txt", false}, {"?.txt", "cc.txt", false},
      {"a*b*c", "aXbYc", true}, {"a*b*c", "abc", true},
      {"a*b*c", "acb", false},  {"x*y", "x*y", true},
      {"x*y", "xzy", true},     {"a**", "a", true},
      {"*a", "banana", true},   {"*an*a", "banana", true},
      {"ab", "a", false},       {"\xc3\xa9", "\xc3\x89", false},
  };
  for (const auto& [pattern, name, matches] : cases) {
    EXPECT_EQ(matches, WildcardMatch(pattern, name)) << pattern << " " << name;
  }
}

TEST(DosNames, DirectoryEntriesSortedWithoutDots) {
  TempDir dir;
  std::filesystem::create_directory("sub");
  for (const char* name : {"sub/b", "sub/A", "sub/a", "sub/.hidden"}) WriteFileBytes(name, "");
  EXPECT_EQ((std::vector<std::string>{".hidden", "A", "a", "b"}), DirectoryEntries("sub"));
  EXPECT_EQ((std::vector<std::string>{".hidden", "A", "a", "b"}), DirectoryEntries("sub/"));
  EXPECT_EQ((std::vector<std::string>{"sub"}), DirectoryEntries(""));
  EXPECT_TRUE(DirectoryEntries("missing").empty());
}

}  // namespace
}  // namespace textio
