// The collecting pass in stretches: the same survey, or the same failure, as one pass gives,
// wherever the stretches' bounds fall.
#include "dxfcomplete/survey_chunks.h"

#include <gtest/gtest.h>

#include <bit>
#include <sstream>

#include "tests/test_support.h"
#include "textio/error.h"

namespace {

using dxfcomplete::Survey;

// The lines, each ended by end.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\n") {
  // The line end follows the last line too, so {"0", "LINE"} gives "0\nLINE\n". A case whose file
  // must stop mid-line drops that last character or adds text after it.
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The decimal form is for the person reading a failure, the bit pattern for the comparison. The
// stream rounds to six digits, so two values that differ in the last bit can look alike before the
// slash but not after it; 0.0 gives 0/0 and -0.0 gives -0/8000000000000000.
std::string Bits(double value) {
  std::ostringstream text;
  text << value << '/' << std::hex << std::bit_cast<std::uint64_t>(value);
  return text.str();
}

// Everything the writing pass takes from a survey, or the failure.
std::string Describe(std::string_view zTag, std::uint64_t stretchBytes) {
  std::ostringstream text;
  try {
    // When this throws, nothing has been written to text yet, so the result is then the failure
    // line alone.
    const Survey survey = dxfcomplete::SurveyDrawing("in.dxf", "in.dxf", zTag, stretchBytes);
    for (const auto& corner : {survey.extents.Min(), survey.extents.Max()}) {
      text << Bits(corner.x) << ' ' << Bits(corner.y) << ' ' << Bits(corner.z) << '\n';
    }
    // Names are printed with their spelling and in the order Names() gives them, so a merge that
    // finds the right set but swaps two names, or keeps ROADS where one pass keeps Roads, shows as
    // a difference.
    for (const auto* names : {&survey.layers, &survey.linetypes, &survey.styles}) {
      for (const std::string& name : names->Names()) text << name << ' ';
      text << '\n';
    }
    for (const auto& block : survey.blocks) {
      text << "block " << block.name << '\n';
      // Attributes stand under their block in stored order; one that slips to the neighbouring
      // block at a bound changes the text even though the total stays the same.
      for (const auto& a : block.attributes) {
        text << "  " << a.tag << ' ' << a.layer << ' ' << a.style << ' ' << Bits(a.position.x)
             << ' ' << Bits(a.position.y) << ' ' << Bits(a.height) << ' ' << Bits(a.rotation)
             << '\n';
      }
    }
    // A "-" stands for no open sequence, which is unambiguous because no layer in the cases has
    // that name.
    text << survey.entitiesBegin << '-' << survey.entitiesEnd << " whole " << survey.whole
         << " last " << survey.lastLine << " open " << survey.openSequenceLayer.value_or("-")
         << " dropped " << survey.dropped << " lf " << survey.lineFeedOnly << '\n';
  } catch (const textio::RuntimeError& error) {
    // The message is part of the comparison, so a failure found in a stretch must carry the same
    // words as the reference. An exception of another type leaves the function and fails the test.
    text << "failure: " << error.what() << '\n';
  }
  return text.str();
}

// Codes and values alternate, one to a line. The list stops just where the first entity's group
// begins, so entity lists can follow it directly.
const std::vector<std::string> kHead = {"0", "SECTION", "2", "ENTITIES"};
const std::vector<std::string> kTail = {"0", "ENDSEC", "0", "EOF"};

// Parts are joined as they come, without a check that codes and values pair up; the cases that add
// a lone {"0"} depend on that.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// Names that differ only in case (POINT and point, ELEV and Elev) and a -0.0 test what a merge
// keeps. The elevation texts are 102.5, -3 and one that is no number. The last INSERT has neither
// a 66 group nor a SEQEND, so whatever is joined on next meets attributes still being collected.
const std::vector<std::string> kPoints = {
    "0",  "INSERT",       "8",  "PTS",    "2",  "POINT", "66", "1",      "10", "10.0",
    "20", "20.0",         "30", "0.0",    "41", "2.0",   "42", "2.0",    "50", "30",
    "0",  "ATTRIB",       "8",  "ELEV",   "10", "11.0",  "20", "21.0",   "30", "0.0",
    "40", "0.5",          "1",  "102.5",  "2",  "ELEV",  "7",  "L60",    "0",  "ATTRIB",
    "8",  "NUM",          "10", "12",     "20", "22",    "40", "0.25",   "1",  "7",
    "2",  "POINT",        "0",  "SEQEND", "8",  "PTS",   "0",  "INSERT", "8",  "PTS",
    "2",  "point",        "66", "1",      "10", "-0.0",  "20", "5",      "0",  "ATTRIB",
    "8",  "Elev",         "10", "1",      "20", "6",     "1",  "-3",     "2",  "ELEV",
    "0",  "ATTRIB",       "8",  "DESC",   "10", "3",     "20", "4",      "1",  "IP",
    "2",  "DESC",         "0",  "SEQEND", "8",  "PTS",   "0",  "INSERT", "8",  "TREES",
    "2",  "TREE",         "10", "-4",     "20", "-5",    "0",  "ATTRIB", "2",  "ELEV",
    "1",  "not a number", "10", "7"};

// Roads and ROADS, and A and a, meet in different entities, so a bound can fall between the two
// spellings. The ARC of radius 2 runs from 45 to 100 degrees, past its highest point y = 2 at 90,
// which is neither of its ends. The last LINE gives 11 but no 21.
const std::vector<std::string> kSheet = {
    "0",  "LINE",   "8",  "Roads",   "6",  "HIDDEN",   "10", "1",       "20", "2",
    "30", "5",      "11", "3",       "21", "4",        "31", "5",       "0",  "TEXT",
    "8",  "ROADS",  "7",  "L60",     "10", "-0.0",     "20", "0",       "11", "99",
    "21", "99",     "1",  "Main St", "0",  "POLYLINE", "8",  "LOTS",    "66", "1",
    "10", "0",      "20", "0",       "30", "0",        "0",  "VERTEX",  "8",  "LOTS",
    "10", "7",      "20", "8",       "0",  "VERTEX",   "8",  "LOTS",    "10", "9",
    "20", "-1",     "0",  "SEQEND",  "8",  "LOTS",     "0",  "ARC",     "8",  "A",
    "10", "0",      "20", "0",       "40", "2",        "50", "45",      "51", "100",
    "0",  "CIRCLE", "8",  "C",       "6",  "DASHED",   "10", "-6",      "20", "1",
    "40", "0.5",    "0",  "LINE",    "8",  "a",        "6",  "BYLAYER", "10", "0.0",
    "20", "-0.0",   "11", "2"};

struct Case {
  const char* what;
  std::string text;
  const char* zTag;
};

TEST(SurveyInStretches, WhatOnePassGivesWhereverTheBoundsFall) {
  // The POLYLINE's sequence is never closed, and the last line is a group code without its value.
  const std::vector<std::string> cutOff =
      Join({kHead, kSheet, {"0", "POLYLINE", "8", "OPEN", "66", "1", "0", "VERTEX", "10"}});
  std::string midLine = Lines(cutOff);
  midLine.pop_back();  // the file stops before the line end of the value "10"
  // The text now ends in "10\n1.5": a complete code line, then a value without its line end.
  midLine += "\n1.5";
  // kPoints ends inside an INSERT's ATTRIB, its value "7" cut from "7.5".
  std::string inAttribs = Lines(Join({kHead, kPoints}));
  inAttribs.pop_back();
  const Case cases[] = {
      {"points", Lines(Join({kHead, kPoints, kTail})), "ELEV"},
      {"points without z", Lines(Join({kHead, kPoints, kTail})), ""},
      {"sheet, carriage returns", Lines(Join({kHead, kSheet, kTail}), "\r\n"), ""},
      // An elevation before any point puts the origin in the extents, and ATTRIBs before any
      // INSERT belong to no block.
      {"attributes first",
       Lines(Join({kHead,
                   {"999", "note"},
                   {"0", "ATTRIB", "2", "ELEV", "1", "-7.5", "10", "40"},
                   kPoints,
                   kTail,
                   {"999", "after"}})),
       "ELEV"},
      // A point's coordinates left out are those the entity before gave.
      {"coordinates left out",
       Lines(Join(
           {kHead, kSheet, {"0", "LINE", "10", "8"}, kPoints, {"0", "CIRCLE", "40", "1"}, kTail})),
       "ELEV"},
      {"cut off", Lines(cutOff), ""},
      {"cut off mid-line", midLine, ""},
      {"a code that is not a number", Lines(Join({kHead, kSheet, {"x1", "2"}, kSheet, kTail})), ""},
      {"cut off after a group code", Lines(Join({kHead, kSheet, {"0"}})), ""},
      {"cut off in the middle of a group code", Lines(Join({kHead, kSheet})) + "1", ""},
      {"cut off inside the attributes", inAttribs, "ELEV"},
      {"cut off after ENDSEC without its line end", Lines(Join({kHead, kSheet})) + "0\nENDSEC", ""},
      {"an odd number of lines", Lines(Join({kHead, kSheet, kTail, {"0"}})), ""},
      {"the last line without its line end", Lines(Join({kHead, kSheet, kTail})) + "999\nend", ""},
      {"a section inside the entities", Lines(Join({kHead, kSheet, {"0", "SECTION"}, kSheet})), ""},
      {"a second entities section", Lines(Join({kHead, kSheet, kTail, kHead, kSheet, kTail})), ""},
      {"after the entities", Lines(Join({kHead, kSheet, {"0", "ENDSEC", "0", "LINE"}})), ""},
      {"no entities", Lines(Join({kHead, kTail})), ""},
  };
  for (const Case& c : cases) {
    tarnel_test::TempDir temp;
    tarnel_test::WriteFileBytes("in.dxf", c.text);
    // The run with 0 is the reference that the other sizes are held to, in values and in failures
    // alike.
    const std::string expected = Describe(c.zTag, 0);
    // A size of 1 is shorter than the "0\n" that starts an entity, so bounds crowd in everywhere;
    // the larger sizes move them to other places. The "no entities" file has 36 bytes, so 40 and
    // above exceed the whole of it.
    for (std::uint64_t stretchBytes : {1, 3, 7, 16, 40, 100, 1000}) {
      EXPECT_EQ(expected, Describe(c.zTag, stretchBytes)) << c.what << ", " << stretchBytes;
    }
  }
}

}  // namespace
