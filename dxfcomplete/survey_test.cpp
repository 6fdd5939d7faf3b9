// The collecting pass's extents, entity by entity as a reader draws them: model space only,
// coordinates left out as 0, inserts by their block's point marker, and values that are not
// numbers refused.
#include "dxfcomplete/survey.h"

#include <gtest/gtest.h>

#include "dxfcomplete/expect_box.h"
#include "tests/test_support.h"
#include "textio/error.h"

namespace {

// in.dxf of these entities' lines (code and value, alternately), surveyed; cut: the file ends
// after the last of them.
dxfcomplete::Survey Surveyed(const std::vector<std::string>& entities, bool cut = false) {
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (const std::string& line : entities) text += line + "\n";
  if (!cut) text += "0\nENDSEC\n0\nEOF\n";
  tarnel_test::WriteFileBytes("in.dxf", text);
  return dxfcomplete::SurveyDrawing("in.dxf", "in.dxf", "");
}

struct Box {
  double x0, y0, x1, y1;
};

void ExpectBox(const dxfcomplete::Survey& survey, Box box) {
  dxfcomplete::ExpectBox(survey.extents, box.x0, box.y0, box.x1, box.y1);
}

TEST(SurveyExtents, EntitiesAsAReaderDrawsThem) {
  tarnel_test::TempDir dir;
  const struct {
    const char* what;
    std::vector<std::string> lines;
    Box box;
  } cases[] = {
      {"a line's missing coordinate is 0, not the one before",
       {"0", "LINE", "10", "5", "20", "7", "11", "9", "21", "8", "0", "LINE", "10", "6", "11", "8",
        "21", "9"},
       {5, 0, 9, 9}},
      {"a line without its end reaches the origin",
       {"0", "LINE", "10", "5", "20", "7"},
       {0, 0, 5, 7}},
      {"paper space is left out",
       {"0",  "CIRCLE", "10", "1",   "20", "1",   "40", "1",   "0",  "LINE",
        "67", "1",      "10", "500", "20", "500", "11", "900", "21", "900"},
       {0, 0, 2, 2}},
      {"a mirrored circle stands at -x",
       {"0", "CIRCLE", "10", "10", "20", "0", "40", "2", "210", "0", "220", "0", "230", "-1"},
       {-12, -2, -8, 2}},
      {"an insert by its marker, its radius half the first attribute's height, scaled",
       {"0",  "INSERT", "2",  "POINT",  "66", "1",      "10", "100",   "20", "50",  "41", "10",
        "42", "10",     "0",  "ATTRIB", "10", "100",    "20", "50",    "40", "0",   "1",  "",
        "2",  "ELEV",   "0",  "ATTRIB", "10", "100",    "20", "50",    "40", "4",   "1",  "X",
        "2",  "DESC",   "0",  "SEQEND", "0",  "INSERT", "2",  "POINT", "10", "0",   "20", "0",
        "41", "10",     "42", "10",     "0",  "INSERT", "2",  "OTHER", "10", "300", "20", "0",
        "50", "90",     "41", "4",      "42", "2"},
       // POINT: no height in its first attribute, so half a unit: 5 around each insert;
       // OTHER: no attributes, half a unit, 2 along x and 1 along y once turned.
       {-5, -5, 301, 55}},
      {"text by its width and height",
       {"0", "TEXT", "10", "0", "20", "0", "40", "3", "1", "ABCD"},
       {0, -1, 12, 3}},
      {"a closed polyline's bulges",
       {"0", "POLYLINE", "66", "1", "70",     "1",  "0",  "VERTEX", "10", "0", "20",
        "0", "42",       "1",  "0", "VERTEX", "10", "10", "20",     "0",  "0", "SEQEND"},
       {0, -5, 10, 0}},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.what);
    ExpectBox(Surveyed(example.lines), example.box);
  }
}

// The entity a cut-off leaves part-made is left out of the drawing, so of its extents too.
TEST(SurveyExtents, AnEntityTheEndCutsShortAddsNothing) {
  tarnel_test::TempDir dir;
  const std::vector<std::string> circle = {"0", "CIRCLE", "10", "1", "20", "1", "40", "1"};
  const struct {
    const char* what;
    std::vector<std::string> lines;
    Box box;
  } cases[] = {
      {"a line without its end", {"0", "LINE", "10", "500", "20", "500", "11"}, {0, 0, 2, 2}},
      {"an insert of a block of its own",
       {"0", "INSERT", "2", "FAR", "10", "900", "20", "900"},
       {0, 0, 2, 2}},
      {"a vertex of a closed polyline, which closes on the whole ones",
       {"0", "POLYLINE", "66", "1", "70", "1", "0", "VERTEX", "10", "0",   "20", "0", "42", "1",
        "0", "VERTEX",   "10", "2", "20", "0", "0", "VERTEX", "10", "700", "20"},
       {0, -1, 2, 2}},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.what);
    std::vector<std::string> lines = circle;
    lines.insert(lines.end(), example.lines.begin(), example.lines.end());
    const dxfcomplete::Survey survey = Surveyed(lines, true);
    ExpectBox(survey, example.box);
    EXPECT_TRUE(survey.blocks.empty());
  }
}

TEST(SurveyExtents, ANumberThatIsNoneIsRefusedWithItsLine) {
  tarnel_test::TempDir dir;
  for (const char* value : {"inf", "nan", "1e999", "12,5"}) {
    SCOPED_TRACE(value);
    try {
      Surveyed({"0", "LINE", "10", "0", "20", value, "11", "1", "21", "1"});
      ADD_FAILURE() << "accepted";
    } catch (const textio::RuntimeError& error) {
      EXPECT_EQ(std::string("in.dxf line 10: group 20 holds \"") + value +
                    "\", which is not a finite number",
                error.what());
    }
  }
}

TEST(SurveyExtents, AShapeBeyondTheNumbersIsRefused) {
  tarnel_test::TempDir dir;
  EXPECT_THROW(Surveyed({"0", "CIRCLE", "10", "1.7e308", "20", "0", "40", "1e308"}),
               textio::RuntimeError);
}

}  // namespace
