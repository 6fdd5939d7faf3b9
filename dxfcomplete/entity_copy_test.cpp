// The writing pass in stretches: the same entities, and the same warnings in the same order,
// as one pass gives, wherever the stretches' bounds fall.
#include "dxfcomplete/entity_copy.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dxfcomplete/output_file.h"
#include "tests/test_support.h"
#include "textio/error.h"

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

// The entities written from in.dxf, then what was said, or the failure.
std::string Written(std::string_view zTag, std::uint64_t stretchBytes, unsigned threads) {
  std::ostringstream warnings;
  try {
    const dxfcomplete::Survey survey = dxfcomplete::SurveyDrawing("in.dxf", "in.dxf", zTag);
    {
      // The output and its writer live in this inner block, so both are gone before out.dxf is
      // read back below.
      dxfcomplete::OutputFile output("out.dxf");
      dxfcomplete::DxfWriter dxf(output, survey.lineFeedOnly);
      dxfcomplete::WriteEntities("in.dxf", "in.dxf", survey, zTag, stretchBytes, threads, dxf,
                                 warnings);
      output.Commit();
    }
    // Bytes and warnings go into one string, so a single comparison also catches a warning that is
    // lost, repeated or out of order.
    return tarnel_test::ReadFileBytes("out.dxf") + "--\n" + warnings.str();
  } catch (const textio::RuntimeError& error) {
    // A failure becomes text as well: a run in stretches must fail with the same message as one
    // pass, after the same warnings.
    return "failure: " + std::string(error.what()) + "\n" + warnings.str();
  }
}

const std::vector<std::string> kHead = {"0", "SECTION", "2", "ENTITIES"};
const std::vector<std::string> kTail = {"0", "ENDSEC", "0", "EOF"};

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
// The LINE ends the held INSERT, which has no ATTRIB at all, and its own 20 group must gain no
// elevation.
const std::vector<std::string> kNoTag = {"0",  "INSERT", "2",  "TREE", "10", "1",
                                         "20", "1",      "0",  "LINE", "10", "0",
                                         "20", "0",      "11", "1",    "21", "1"};
// No INSERT is held when this ATTRIB comes, so its 9 is nobody's elevation. Only the first
// stretch, which needs no starting entity, writes these groups.
const std::vector<std::string> kOrphan = {"999", "note", "0", "ATTRIB", "2", "ELEV", "1", "9"};

// An empty zTag selects the plain block copy.
struct Case {
  const char* what;
  std::string text;
  const char* zTag;
};

TEST(EntityCopyInStretches, WhatOnePassWritesWhereverTheBoundsFall) {
  std::string cutInAttribs = Lines({kHead, Point("1.5", "1"), Point("2.5", "2")});
  // What remains ends in the line "0", a group code without its value.
  cutInAttribs.resize(cutInAttribs.size() - std::string("SEQEND\n8\nPTS\n").size());
  const Case cases[] = {
      {"points", Lines({kHead, Point("1.5", "1"), Point("-2", "2"), Point("3e1", "3"), kTail}),
       "ELEV"},
      {"values that are not numbers",
       Lines({kHead, Point("x", "1"), Point("4", "2"), Point("", "3"), Point("y", "4"), kTail}),
       "ELEV"},
      {"carriage returns",
       Lines({kHead, Point("1", "1"), kTagFirst, Point("z", "2"), kTail}, "\r\n"), "ELEV"},
      {"inserts without the tag", Lines({kHead, kNoTag, Point("1", "1"), kNoTag, kNoTag, kTail}),
       "ELEV"},
      {"one insert without the tag", Lines({kHead, kNoTag, Point("1", "1"), kTail}), "ELEV"},
      {"another tag", Lines({kHead, Point("1", "1"), Point("2", "2"), kTail}), "POINT"},
      {"attributes first", Lines({kHead, kOrphan, Point("1", "1"), kTagFirst, kTail}), "ELEV"},
      {"cut off inside the attributes", cutInAttribs, "ELEV"},
      {"cut off mid-line", Lines({kHead, Point("1", "1"), kTagFirst}) + "0\nLINE\n10\n1.", "ELEV"},
      {"no entities", Lines({kHead, kTail}), "ELEV"},
      {"points, copied", Lines({kHead, Point("1", "1"), kNoTag, kTail}), ""},
  };
  for (const Case& c : cases) {
    tarnel_test::TempDir temp;
    tarnel_test::WriteFileBytes("in.dxf", c.text);
    // No stretch size means one pass on this thread, the reference for the runs below.
    const std::string expected = Written(c.zTag, 0, 1);
    // At 1 byte a share holds at most one line feed, and each even-numbered feed begins a stretch,
    // so bounds fall at group after group, inside ATTRIBs too.
    for (std::uint64_t stretchBytes : {1, 3, 7, 16, 40, 100, 1000}) {
      // Two is the fewest threads that takes the path in stretches.
      for (unsigned threads : {2u, 4u}) {
        EXPECT_EQ(expected, Written(c.zTag, stretchBytes, threads))
            << c.what << ", " << stretchBytes << " bytes, " << threads << " threads";
      }
    }
  }
}

// An INSERT with more ATTRIBs than the pass holds is written as it is wherever it falls.
TEST(EntityCopyInStretches, AnInsertTooLongToHold) {
  std::vector<std::string> attribs;
  // Each ATTRIB takes 38 bytes, so 120000 of them make 4560000, above the 4194304 that may be
  // held.
  for (int i = 0; i < 120000; ++i) {
    attribs.insert(attribs.end(), {"0", "ATTRIB", "2", "DESC", "1", "a description of it"});
  }
  tarnel_test::TempDir temp;
  // The points on either side must still get their elevations, which shows that giving up on the
  // long INSERT leaves nothing behind.
  tarnel_test::WriteFileBytes("in.dxf", Lines({kHead,
                                               Point("1", "1"),
                                               {"0", "INSERT", "2", "POINT", "10", "0", "20", "0"},
                                               attribs,
                                               Point("2", "2"),
                                               kTail}));
  const std::string expected = Written("ELEV", 0, 1);
  // Both sizes are smaller than the long INSERT, so a bound falls among its ATTRIBs; a stretch
  // beginning there skips ahead to the next entity that is not an ATTRIB.
  for (std::uint64_t stretchBytes : {std::uint64_t{1} << 20, std::uint64_t{3} << 20}) {
    EXPECT_EQ(expected, Written("ELEV", stretchBytes, 4)) << stretchBytes;
  }
}

}  // namespace
