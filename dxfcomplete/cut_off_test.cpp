// dxfcomplete on files cut off, as a run that stopped leaves them: the cases one by one, and a
// sweep of every cut of a sheet and of points, each completed file read back by ezdxf.
#include <gtest/gtest.h>

#include "dxfcomplete/test_runs.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using dxfcomplete_test::ExpectWholeDrawing;
using dxfcomplete_test::Outcome;
using dxfcomplete_test::RunWith;
using tarnel_test::FileNames;
using tarnel_test::ReadFileBytes;
using tarnel_test::RunCommand;
using tarnel_test::TempDir;
using tarnel_test::WriteFileBytes;

// A file cut off keeps its whole entities only: those that a group 0 after them closes. The
// entity the end cuts short is left out (a LINE without its end point would be read to 0,0, an
// INSERT without its name as a block of none), and so is a group code left without its value.
// A file cut after its ENDSEC is completed the same way, and bytes after EOF are ignored; each
// is said with the lines left out.
TEST(CutOff, WholeEntitiesOnly) {
  const std::string head = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  const std::string point = "  0\r\nPOINT\r\n  8\r\nA\r\n 10\r\n1\r\n 20\r\n2\r\n";  // lines 5-12
  const std::string text = head + point + "  0\r\nTEXT\r\n  8\r\nSTREET-NAMES\r\n";
  const std::string polyline =
      head +
      "  0\r\nPOLYLINE\r\n  8\r\nLOTS\r\n 66\r\n     1\r\n  0\r\nVERTEX\r\n"
      "  8\r\nLOTS\r\n 10\r\n1\r\n 20\r\n2\r\n  0\r\nVERTEX\r\n  8\r\nLOTS\r\n";
  const std::string end = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  const std::string cutShort =
      "without the end of its ENTITIES section; completed with the whole "
      "entities it holds; ";
  const struct {
    const char* what;
    std::string input;
    std::string warning;   // after "in.dxf ends at line "; empty: none
    std::string entities;  // as the completed file ends
  } cases[] = {
      {"in the middle of a value", text.substr(0, text.size() - 6),
       "16 " + cutShort + "lines 13 to 16 (the TEXT that the end cuts short) left out",
       point + end},
      {"between the value and its line feed", text.substr(0, text.size() - 1),
       "16 " + cutShort + "lines 13 to 16 (the TEXT that the end cuts short) left out",
       point + end},
      {"after a group code", head + point + "  0\r\nTEXT\r\n  8\r\n",
       "15 " + cutShort + "lines 13 to 15 (the TEXT that the end cuts short) left out",
       point + end},
      {"after a whole value", text,
       "16 " + cutShort + "lines 13 to 16 (the TEXT that the end cuts short) left out",
       point + end},
      {"in the middle of a group 0's value", head + point + "  0\r\nTE",
       "14 " + cutShort + "lines 13 and 14 (a group code and part of its value) left out",
       point + end},
      {"after a group 0's code", head + point + "  0\r\n",
       "13 " + cutShort + "line 13 (a group code, or part of one, without its value) left out",
       point + end},
      {"in the middle of a group code", head + point + "  0\r\nPOINT\r\n  8\r\nA\r\n  ",
       "17 " + cutShort + "lines 13 to 17 (the POINT that the end cuts short) left out",
       point + end},
      {"inside a POLYLINE, in the middle of a value", polyline + " 10\r\n1",
       "24 " + cutShort + "lines 19 to 24 (the VERTEX that the end cuts short) left out",
       "  0\r\nVERTEX\r\n  8\r\nLOTS\r\n 10\r\n1\r\n 20\r\n2\r\n  0\r\nSEQEND\r\n  8\r\nLOTS\r\n" +
           end},
      // The entities' ENDSEC is whole without its line end; only the EOF is missing.
      {"after ENDSEC without its line end", text + "  0\r\nENDSEC",
       "18 without its EOF; completed with the entities it holds", "STREET-NAMES\r\n" + end},
      {"in the middle of EOF", text + "  0\r\nENDSEC\r\n  0\r\nEO",
       "20 without its EOF; completed with the entities it holds; lines 19 and 20 (a group code "
       "and part of its value) left out",
       "STREET-NAMES\r\n" + end},
      {"after EOF's code", text + "  0\r\nENDSEC\r\n  0\r\n",
       "19 without its EOF; completed with the entities it holds; line 19 (a group code, or part "
       "of one, without its value) left out",
       "STREET-NAMES\r\n" + end},
      {"a whole file whose EOF lacks its line end", text + end.substr(0, end.size() - 2), "",
       "STREET-NAMES\r\n" + end},
  };
  for (const auto& c : cases) {
    TempDir temp;
    WriteFileBytes("in.dxf", c.input);
    const Outcome run = RunWith({"in.dxf", "out.dxf"});
    EXPECT_EQ(0, run.status) << c.what;
    EXPECT_EQ(
        c.warning.empty() ? "" : "dxfcomplete: warning: in.dxf ends at line " + c.warning + "\n",
        run.err)
        << c.what;
    const std::string out = ReadFileBytes("out.dxf");
    EXPECT_TRUE(out.ends_with(c.entities)) << c.what << ":\n" << out;
    EXPECT_EQ(std::string::npos, out.find("STREET-N\r")) << c.what;
    ExpectWholeDrawing("out.dxf", "in.dxf", "");
  }
}

// ENTITIES whole without its line end: the section is begun, and nothing is left out.
TEST(CutOff, AtTheEndOfTheSectionName) {
  TempDir temp;
  WriteFileBytes("in.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES");
  const Outcome run = RunWith({"in.dxf", "out.dxf"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(
      "dxfcomplete: warning: in.dxf ends at line 4 without the end of its ENTITIES section; "
      "completed with the whole entities it holds\n",
      run.err);
  EXPECT_TRUE(ReadFileBytes("out.dxf").ends_with("ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
}

// What follows EOF (a second drawing, Ctrl+Z, a bad group) is no part of the drawing: ignored,
// and said.
TEST(CutOff, BytesAfterEofIgnored) {
  const std::string whole = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  for (const std::string after :
       {"\x1a", "x8\r\n", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", "  0\r\n"}) {
    TempDir temp;
    WriteFileBytes("in.dxf", whole + after);
    const Outcome run = RunWith({"in.dxf", "out.dxf"});
    EXPECT_EQ(0, run.status) << after;
    EXPECT_EQ(
        "dxfcomplete: warning: in.dxf goes on after its EOF (line 7); what follows is "
        "ignored\n",
        run.err);
    EXPECT_TRUE(ReadFileBytes("out.dxf").ends_with("ENTITIES\r\n" + whole.substr(29)));
  }
}

// Every cut of a small sheet (of sheetcvt) and of points (of markcvt, with and without
// --z-from): at each line start and one byte into each line. A cut before the entities is
// refused; any other is completed with whole entities only, the input's own bytes up to an
// entity's start (without --z-from), and every completed file passes ezdxf's audit untouched.
TEST(CutOff, EveryCutOfASheetAndOfPoints) {
  const struct {
    const char* fixture;
    std::vector<std::string> options;
  } sources[] = {{"sheet_tables/input/sheet.dxf", {}},
                 {"points_z_from/input/points.dxf", {}},
                 {"points_z_from/input/points.dxf", {"--z-from", "ELEV"}}};
  TempDir temp;
  int written = 0;
  for (const auto& source : sources) {
    SCOPED_TRACE(source.fixture);
    tarnel_test::WriteDosLines(
        "whole.dxf", tarnel_test::ReadDataLines(dxfcomplete_test::CasesDir() / source.fixture));
    const std::string whole = ReadFileBytes("whole.dxf");
    const std::size_t entitiesBegin = whole.find("ENTITIES\r\n") + 10;
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < whole.size(); at = whole.find('\n', at) + 1) {
      cuts.push_back(at);
      cuts.push_back(at + 1);
    }
    for (const std::size_t cut : cuts) {
      const std::string input = whole.substr(0, cut);
      WriteFileBytes("in.dxf", input);
      const std::string out = "out-" + std::to_string(written) + ".dxf";
      std::vector<std::string> arguments = source.options;
      arguments.insert(arguments.end(), {"in.dxf", out});
      const Outcome run = RunWith(arguments);
      if (cut < entitiesBegin) {
        EXPECT_EQ(1, run.status) << "cut at " << cut;
        continue;
      }
      ASSERT_EQ(0, run.status) << "cut at " << cut << ": " << run.err;
      ++written;
      if (!source.options.empty()) continue;
      // The entities as completed, without what the run adds at their end, are the input's own
      // from their start to the start of an entity (or its ENDSEC).
      const std::string completed = ReadFileBytes(out);
      const std::size_t from = completed.find("ENTITIES\r\n", completed.find("BLOCKS")) + 10;
      std::string entities = completed.substr(from, completed.size() - from - 23);
      if (const std::size_t seqend = entities.rfind("  0\r\nSEQEND\r\n");
          seqend != std::string::npos &&
          entities.find("\r\n", seqend + 18) == entities.size() - 2) {
        if (input.compare(entitiesBegin, entities.size(), entities) != 0) entities.resize(seqend);
      }
      EXPECT_EQ(input.substr(entitiesBegin, entities.size()), entities) << "cut at " << cut;
      const std::string next = whole.substr(entitiesBegin + entities.size(), 5);
      EXPECT_EQ("  0\r\n", next) << "cut at " << cut;
    }
  }
  if (tarnel_test::PythonWithEzdxf().empty()) {
    std::printf("[ SKIPPED  ] ezdxf is not installed; the completed files are not read back\n");
    return;
  }
  // One interpreter for every file: each is read and audited as check_dxf.py --complete does.
  WriteFileBytes("audit.py", R"(import sys
sys.path.insert(0, sys.argv[1])
import ezdxf, check_dxf
bad = 0
for path in sys.argv[2:]:
    try:
        counts, errors, fixes, deleted = check_dxf.ezdxf_report(ezdxf, path)
    except Exception as error:
        errors, fixes, deleted = [str(error)], [], {}
    if errors or fixes or deleted:
        bad += 1
        print(path, errors, fixes, dict(deleted))
print(bad, "of", len(sys.argv) - 2, "refused")
)");
  std::string command = tarnel_test::PythonWithEzdxf() + " audit.py '" +
                        (fs::path(TARNEL_SOURCE_DIR) / "tools").string() + "'";
  for (int i = 0; i < written; ++i) command += " out-" + std::to_string(i) + ".dxf";
  const auto audit = RunCommand(command + " 2>&1");
  EXPECT_EQ("0 of " + std::to_string(written) + " refused\n", audit.output);
}

}  // namespace
