// The writing pass: the elevation into each INSERT and its ATTRIBs, what is said where there is
// none, and a source that changed after the survey.
#include "dxfcomplete/entity_copy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/test_support.h"
#include "textio/error.h"
#include "textio/output_set.h"

namespace {

// The lines, each ended by end.
std::string Lines(const std::vector<std::vector<std::string>>& parts,
                  const std::string& end = "\n") {
  // The parts hold group codes and values in turn, two lines to a group. The last line is ended
  // too, so a test that wants a cut-off file has to shorten the text or add to it.
  std::string text;
  for (const auto& part : parts) {
    for (const std::string& line : part) text += line + end;
  }
  return text;
}

// The entities written from in.dxf, then what was said, or the failure; between the survey and
// the writing pass, change does what it does to the file.
std::string Written(
    std::string_view zTag, const std::function<void()>& change = [] {}) {
  std::ostringstream warnings;
  try {
    const dxfcomplete::Survey survey = dxfcomplete::SurveyDrawing("in.dxf", "in.dxf", zTag);
    change();
    {
      textio::OutputSet outputs;
      textio::StagedFile& output = outputs.Add({.name = "out.dxf", .existsHint = ""});
      dxfcomplete::DxfWriter dxf(output, survey.lineFeedOnly);
      dxfcomplete::WriteEntities("in.dxf", "in.dxf", survey, dxf, warnings);
      outputs.Commit();
    }
    return tarnel_test::ReadFileBytes("out.dxf") + "--\n" + warnings.str();
  } catch (const textio::RuntimeError& error) {
    return "failure: " + std::string(error.what()) + "\n" + warnings.str();
  }
}

const std::vector<std::string> kHead = {"0", "SECTION", "2", "ENTITIES"};
const std::vector<std::string> kTail = {"0", "ENDSEC", "0", "EOF"};
// What the pass writes itself around the entities, and the mark before what is said.
const std::string kBegin = "  0\nSECTION\n  2\nENTITIES\n";
const std::string kEnd = "  0\nENDSEC\n  0\nEOF\n--\n";

// A point with the elevation value; its ELEV ATTRIB has a 30 group, its POINT ATTRIB none.
std::vector<std::string> Point(const std::string& elevation, const std::string& number) {
  // The INSERT and the ELEV ATTRIB have their 30 group replaced; the POINT ATTRIB gets one added
  // after its 20 group. ELEV gives its value before its tag, POINT the other way round.
  return {"0",  "INSERT",  "8", "PTS",    "2", "POINT",  "66", "1",     "10", number, "20", "2",
          "30", "0",       "0", "ATTRIB", "8", "ELEV",   "10", "1",     "20", "2",    "30", "0",
          "1",  elevation, "2", "ELEV",   "0", "ATTRIB", "2",  "POINT", "1",  number, "10", "3",
          "20", "4",       "0", "SEQEND", "8", "PTS"};
}

// A point whose tag comes before its value, and no 30 groups anywhere.
const std::vector<std::string> kTagFirst = {"0",  "INSERT", "2", "POINT", "10", "5",      "20", "6",
                                            "0",  "ATTRIB", "2", "elev",  "1",  " 7.25 ", "10", "5",
                                            "20", "6",      "0", "SEQEND"};
const std::vector<std::string> kNoTag = {"0",  "INSERT", "2",  "TREE", "10", "1",
                                         "20", "1",      "0",  "LINE", "10", "0",
                                         "20", "0",      "11", "1",    "21", "1"};
// A point whose ELEV ATTRIB has no value, after an ATTRIB that has one.
const std::vector<std::string> kNoValue = {"0",  "INSERT", "2", "POINT",  "10", "1",    "20", "1",
                                           "0",  "ATTRIB", "2", "POINT",  "1",  "5",    "10", "1",
                                           "20", "1",      "0", "ATTRIB", "2",  "ELEV", "10", "1",
                                           "20", "1",      "0", "SEQEND"};
// No INSERT is held when this ATTRIB comes, so its 9 is nobody's elevation. Only the first
// stretch, which needs no starting entity, writes these groups.
const std::vector<std::string> kOrphan = {"999", "note", "0", "ATTRIB", "2", "ELEV", "1", "9"};

// The entities as written, then what was said.
TEST(WriteEntities, ElevationsWhereTheyGo) {
  const struct {
    const char* what;
    std::string text;
    std::string written, said;
  } cases[] = {
      // The 30 groups of the INSERT and of both its ATTRIBs take the elevation.
      {"in place of the 30 groups", Lines({kHead, Point("-2.5", "1"), kTail}),
       Lines({{"0",    "INSERT", "8",      "PTS",  "2",     "POINT",  "66",     "1",    "10",
               "1",    "20",     "2",      " 30",  "-2.5",  "0",      "ATTRIB", "8",    "ELEV",
               "10",   "1",      "20",     "2",    " 30",   "-2.5",   "1",      "-2.5", "2",
               "ELEV", "0",      "ATTRIB", "2",    "POINT", "1",      "1",      "10",   "3",
               "20",   "4",      " 30",    "-2.5", "0",     "SEQEND", "8",      "PTS"}}),
       ""},
      // Without 30 groups the elevation follows each 20 group; the tag may come first, the
      // value stands without its blanks.
      {"after the 20 groups", Lines({kHead, kTagFirst, kTail}),
       Lines({{"0", "INSERT", "2", "POINT",  "10", "5", "20", "6", " 30", "7.25", "0", "ATTRIB",
               "2", "elev",   "1", " 7.25 ", "10", "5", "20", "6", " 30", "7.25", "0", "SEQEND"}}),
       ""},
      {"inserts without the tag or its number",
       Lines({kHead, kNoTag, Point("x", "1"), kNoTag, kOrphan, kTail}),
       Lines({kNoTag, Point("x", "1"), kNoTag, kOrphan}),
       "dxfcomplete: in.dxf line 48: the ELEV value \"x\" is not a number; its INSERT is left "
       "without Z\n"
       "dxfcomplete: 2 INSERTs carry no ELEV attribute and are left without Z\n"},
      // Its warning names the ATTRIB, not the value line of the one before.
      {"an ATTRIB of the tag without a value", Lines({kHead, kNoValue, kTail}), Lines({kNoValue}),
       "dxfcomplete: in.dxf line 23: the ELEV value \"\" is not a number; its INSERT is left "
       "without Z\n"},
  };
  for (const auto& c : cases) {
    tarnel_test::TempDir temp;
    tarnel_test::WriteFileBytes("in.dxf", c.text);
    EXPECT_EQ(kBegin + c.written + kEnd + c.said, Written("ELEV")) << c.what;
  }
}

// An INSERT of any length gets its elevation in every ATTRIB: nothing of it is held in memory.
TEST(WriteEntities, AnInsertOfManyAttribs) {
  std::vector<std::string> attribs;
  for (int i = 0; i < 50000; ++i) {
    attribs.insert(attribs.end(), {"0", "ATTRIB", "2", "DESC", "1", "a description", "20", "0"});
  }
  attribs.insert(attribs.end(), {"0", "ATTRIB", "2", "ELEV", "1", "12.5", "20", "0"});
  tarnel_test::TempDir temp;
  const std::string insert = Lines({{"0", "INSERT", "2", "POINT", "10", "0", "20", "0"}, attribs});
  tarnel_test::WriteFileBytes("in.dxf", Lines({kHead}) + insert + Lines({kTail}));
  std::string expected = insert;
  for (std::size_t at = 0; (at = expected.find("20\n0\n", at)) != std::string::npos;) {
    at += 5;
    expected.insert(at, " 30\n12.5\n");
  }
  EXPECT_EQ(kBegin + expected + kEnd, Written("ELEV"));
}

// A source that is not as the survey read it fails the run, whatever its change: its size, its
// time, its identity, or its ENDSEC moved where size and time stayed.
TEST(WriteEntities, SourceChangedAfterTheSurvey) {
  namespace fs = std::filesystem;
  const std::string text = Lines({kHead, Point("1", "1"), kTail});
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"grown", [] { tarnel_test::AppendFileBytes("in.dxf", "0\nEOF\n"); }},
      {"cut", [&] { fs::resize_file("in.dxf", text.size() / 2); }},
      {"touched",
       [] {
         fs::last_write_time("in.dxf", fs::last_write_time("in.dxf") + std::chrono::hours(1));
       }},
      {"replaced",
       [&] {
         tarnel_test::WriteFileBytes("new.dxf", text);
         fs::rename("new.dxf", "in.dxf");
       }},
      {"rewritten in place",
       [&] {
         const auto time = fs::last_write_time("in.dxf");
         std::string moved = text;
         moved.replace(moved.find("ENDSEC"), 6, "SEQEND");
         std::fstream("in.dxf", std::ios::in | std::ios::out) << moved;
         fs::last_write_time("in.dxf", time);
       }},
  };
  for (const auto& c : cases) {
    tarnel_test::TempDir temp;
    tarnel_test::WriteFileBytes("in.dxf", text);
    for (const char* tag : {"", "ELEV"}) {
      tarnel_test::WriteFileBytes("in.dxf", text);
      EXPECT_EQ("failure: cannot read in.dxf: it changed while the run read it\n",
                Written(tag, c.change))
          << c.what << " " << tag;
      EXPECT_FALSE(fs::exists("out.dxf")) << c.what;
    }
  }
}

}  // namespace
