// Whole areacut runs besides its golden cases, in-process on a scripted console, and one through
// the real program.
#include "areacut/areacut.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using tarnel_test::LineDiff;
using tarnel_test::ReadDosLines;
using tarnel_test::WriteDosLines;
using Lines = std::vector<std::string>;

struct Outcome {
  int status;
  Lines log;
};

Outcome RunWith(const Lines& answers) {
  auto console = tarnel_test::MakeScriptedConsole("areacut", answers);
  const int status = areacut::Run(*console, "");
  return {status, console.LogLines()};
}

Lines Answers(std::string includeZero, std::string source = "source", std::string points = "points",
              std::string list = "list") {
  return {includeZero, source, points, list, "501", "399", "199", "301"};
}

// The files in the working directory, so a test sees what a failed run left behind.
std::vector<std::string> FilesHere() { return tarnel_test::FileNames("."); }

Lines ListFile(const Lines& numbers) {
  Lines lines = {"EEEEEE", "      "};
  for (const std::string& number : numbers) lines.push_back(" " + number + " ");
  lines.push_back("EEEEEE");
  lines.push_back("ZZZZZZZZZZZ");
  return lines;
}

bool LogHas(const Outcome& outcome, const std::string& line) {
  return std::find(outcome.log.begin(), outcome.log.end(), line) != outcome.log.end();
}

TEST(Areacut, OnlyAYesIncludesPointsBelowElevationOne) {
  const Lines source = {"1,450,250,0,", "2,450,250,0.5,",   "3,450,250,-3,",
                        "4,450,250,1,", "5,450,250,0.999,", "6,450,250,250,"};
  const struct {
    std::string answer;
    Lines copied;
  } cases[] = {
      {"y", {"1", "2", "3", "4", "5", "6"}},
      {"Y", {"1", "2", "3", "4", "5", "6"}},
      {"  y  ", {"1", "2", "3", "4", "5", "6"}},
      {"N", {"4", "6"}},
      {"n", {"4", "6"}},
      {"yes", {"4", "6"}},
      {"", {"4", "6"}},
      {"\"y\"", {"1", "2", "3", "4", "5", "6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("answer \"" + c.answer + "\"");
    tarnel_test::TempDir temp;
    WriteDosLines("source.asc", source);
    ASSERT_EQ(0, RunWith(Answers(c.answer)).status);
    EXPECT_EQ("", LineDiff(ListFile(c.copied), ReadDosLines("list.pts")));
    Lines copiedLines;
    for (const std::string& number : c.copied) copiedLines.push_back(source[std::stoi(number) - 1]);
    EXPECT_EQ("", LineDiff(copiedLines, ReadDosLines("points.asc")));
  }
}

TEST(Areacut, CopiesLinesTrimmedAndWhole) {
  tarnel_test::TempDir temp;
  WriteDosLines("source.asc", {"   11,450,250,10,TOPO   ", "12,450,250,10,FENCE,POST,,OLD",
                               "\t13,450,250,10,TAB\t", "  14 , 450 , 250 , 10 , SPACED  ",
                               "15,450,250,10,", "16,450,250,10,,,,"});
  ASSERT_EQ(0, RunWith(Answers("N")).status);
  EXPECT_EQ("", LineDiff(ListFile({"11", "12", "13", "14", "15", "16"}), ReadDosLines("list.pts")));
  EXPECT_EQ(
      "", LineDiff({"11,450,250,10,TOPO", "12,450,250,10,FENCE,POST,,OLD", "\t13,450,250,10,TAB\t",
                    "14 , 450 , 250 , 10 , SPACED", "15,450,250,10,", "16,450,250,10,,,,"},
                   ReadDosLines("points.asc")));
}

TEST(Areacut, BadRecordStopsTheFirstPassBeforeAnyOutputExists) {
  const struct {
    std::string lastLine;
    std::string report;
  } cases[] = {
      {"", "Illegal function call in areacut"},
      {"19,450,250,10", "Illegal function call in areacut"},
      {"no commas at all", "Illegal function call in areacut"},
      {"40000,450,250,10,", "Overflow in areacut"},
      {"-32768.5001,450,250,10,", "Overflow in areacut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("last line \"" + c.lastLine + "\"");
    tarnel_test::TempDir temp;
    WriteDosLines("source.asc", {"11,450,250,10,", "12,450,250,10,", c.lastLine});
    const Outcome outcome = RunWith(Answers("Y"));
    EXPECT_EQ(1, outcome.status);
    EXPECT_TRUE(LogHas(outcome, c.report));
    EXPECT_TRUE(LogHas(outcome, "Searching for window limits - Please wait !"));
    EXPECT_EQ(std::vector<std::string>{"source.asc"}, FilesHere());
  }
}

TEST(Areacut, MissingOrEmptySourceIsReportedAndNothingWritten) {
  const struct {
    std::string name;
    const char* file;  // written before the run, or null
    std::string bytes;
  } cases[] = {
      {"source", nullptr, ""},
      {"source", "source.asc", ""},
      {"source.asc", "source.asc", "11,450,250,10,\r\n"},  // opens source.asc.asc
      {"nodir/source", nullptr, ""},
      {"C:\\ZQ\\DATA\\TEMP", nullptr, ""},  // as the help text suggests
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("source \"" + c.name + "\"");
    tarnel_test::TempDir temp;
    if (c.file) tarnel_test::WriteFileBytes(c.file, c.bytes);
    const Outcome outcome = RunWith(Answers("Y", c.name));
    EXPECT_EQ(0, outcome.status);
    ASSERT_FALSE(outcome.log.empty());
    EXPECT_EQ("Source file not found - Program Aborted !!", outcome.log.back());
    EXPECT_FALSE(fs::exists("points.asc"));
    EXPECT_FALSE(fs::exists("list.pts"));
  }
}

TEST(Areacut, EmptySourceNameEndsSilently) {
  tarnel_test::TempDir temp;
  auto console = tarnel_test::MakeScriptedConsole("areacut", Answers("Y", ""));
  EXPECT_EQ(0, areacut::Run(*console, ""));
  EXPECT_EQ(6u, console.keyboard->Remaining());
  const Lines log = console.LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ("Name of source .ASC file ?", log.back());
  EXPECT_TRUE(FilesHere().empty());
}

TEST(Areacut, OutputNamesGetLowerCaseExtensionsAndEmptyNamesAreTemp) {
  tarnel_test::TempDir temp;
  WriteDosLines("source.asc", {"11,450,250,10,"});
  ASSERT_EQ(0, RunWith(Answers("Y", "SOURCE", "OUT", "")).status);
  EXPECT_EQ((std::vector<std::string>{"OUT.asc", "source.asc", "temp.pts"}), FilesHere());
  EXPECT_EQ("", LineDiff({"11,450,250,10,"}, ReadDosLines("OUT.asc")));
  ASSERT_EQ(0, RunWith(Answers("Y", "source", "", "LIST")).status);
  EXPECT_EQ((std::vector<std::string>{"LIST.pts", "OUT.asc", "source.asc", "temp.asc", "temp.pts"}),
            FilesHere());
  EXPECT_EQ("", LineDiff(ListFile({"11"}), ReadDosLines("LIST.pts")));
}

// Writing an output over the source would empty it before the second pass reads it.
TEST(Areacut, OutputThatReachesTheSourceIsRefusedAndTheSourceKept) {
  const struct {
    std::string source, points, list;
  } cases[] = {
      {"source", "source", "list"},          {"source", "SOURCE", "list"},
      {"source", "./source", "list"},        {"source", "sub/../source", "list"},
      {"source", "sub\\..\\Source", "list"}, {"temp", "", "list"},
      {"source", "points", "link"},          {"source", "hard", "list"},
  };
  const std::string bytes = "11,450,250,10,\r\n12,450,250,10,\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE("points \"" + c.points + "\", list \"" + c.list + "\"");
    tarnel_test::TempDir temp;
    fs::create_directory("sub");
    tarnel_test::WriteFileBytes(c.source + ".asc", bytes);
    fs::create_symlink(c.source + ".asc", "link.pts");
    fs::create_hard_link(c.source + ".asc", "hard.asc");
    const Outcome outcome = RunWith(Answers("Y", c.source, c.points, c.list));
    EXPECT_EQ(1, outcome.status);
    EXPECT_TRUE(LogHas(outcome, "File already open in areacut"));
    EXPECT_EQ(bytes, tarnel_test::ReadFileBytes(c.source + ".asc"));
  }
}

// A window found in one file and cut from another would be wrong without a word: a source
// changed while the first pass reads it stops the run before any output exists, and one changed
// while the second pass reads it stops the run without "Finished", the list left unended.
TEST(Areacut, SourceChangedDuringAPassIsRefused) {
  const auto append = [] { tarnel_test::AppendFileBytes("source.asc", "9,450,250,7,\r\n"); };
  const auto replace = [] { tarnel_test::ReplaceWithCopy("source.asc"); };
  const struct {
    const char* what;
    const char* shown;  // the screen's words when the change comes
    std::function<void()> change;
    Lines files;  // what the failed run leaves
  } cases[] = {
      {"appended to in the first pass", "Searching for window limits", append, {"source.asc"}},
      {"replaced in the first pass", "Searching for window limits", replace, {"source.asc"}},
      {"appended to in the second pass",
       "Analyzing Point #",
       append,
       {"list.pts", "points.asc", "source.asc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tarnel_test::TempDir temp;
    WriteDosLines("source.asc", {"1,450,250,10,", "2,600,250,10,"});
    auto console = tarnel_test::MakeScriptedConsole("areacut", Answers("N"));
    console.WhenScreenShows(c.shown, c.change);
    EXPECT_EQ(1, areacut::Run(*console, ""));
    EXPECT_EQ((Lines{"Device I/O error in areacut",
                     "  source.asc: it changed since the run first read it"}),
              console.ErrorLines());
    EXPECT_EQ(c.files, FilesHere());
    if (c.files.size() > 1) {  // the pass read on to its end, then left the list unended
      EXPECT_EQ((Lines{"EEEEEE", "      ", " 1 ", " 9 "}), ReadDosLines("list.pts"));
    }
  }
}

// Each record redraws the progress row over the one before: a shorter number leaves none of a
// longer one behind, and the rest of the row stays as it was.
TEST(Areacut, ProgressRowIsRedrawnForEachRecord) {
  tarnel_test::TempDir temp;
  WriteDosLines("source.asc", {"-32768,450,250,10,", "5,450,250,10,"});
  const Outcome outcome = RunWith(Answers("Y"));
  EXPECT_EQ(0, outcome.status);
  EXPECT_TRUE(LogHas(outcome, "Analyzing Point #  5        - Please wait !"));
}

// The real program, its answers piped and its screen redirected, as a batch job runs it.
TEST(AreacutProgram, RunsWithAnswersPiped) {
  tarnel_test::TempDir temp;
  WriteDosLines("source.asc", {"11,450,250,10,", "12,600,250,10,"});
  const auto run = [](const std::string& answers) {
    const std::string command =
        "printf '" + answers + "' | '" AREACUT_BINARY "' >screen.txt 2>errors.txt";
    return tarnel_test::RunCommand(command).status;
  };
  ASSERT_EQ(0, run("N\\nsource\\npoints\\nlist\\n501\\n399\\n199\\n301\\n"));
  const std::string screen = tarnel_test::ReadFileBytes("screen.txt");
  EXPECT_NE(std::string::npos, screen.find("Analyzing Point #  12"));
  EXPECT_EQ("Finished\n", screen.substr(screen.size() - 9));
  EXPECT_EQ("", tarnel_test::ReadFileBytes("errors.txt"));
  EXPECT_EQ("", LineDiff(ListFile({"11"}), ReadDosLines("list.pts")));

  // Answers that run out are a report on stderr too, so a failed batch run is never silent.
  EXPECT_EQ(1, run("N\\nsource\\n"));
  EXPECT_NE(std::string::npos,
            tarnel_test::ReadFileBytes("errors.txt").find("Input past end of file in areacut"));
}

// A FIFO would hand its points to the first pass only: opened again it would give none, and
// empty outputs would look like a window without points. It is refused when it is opened,
// whether its points are in the window or it holds none.
TEST(AreacutProgram, RefusesAFifoSourceBeforeWritingAnything) {
  for (const std::string bytes : {"11,450,250,10,\r\n12,600,250,10,\r\n", ""}) {
    SCOPED_TRACE("source of " + std::to_string(bytes.size()) + " bytes");
    tarnel_test::TempDir temp;
    tarnel_test::WriteFileBytes("feed", bytes);
    ASSERT_EQ(0, mkfifo("source.asc", 0600));
    // Each side gives up after a while, so a second opening that waited for a writer would
    // fail the test instead of hanging it.
    const std::string command =
        "(timeout 10 sh -c 'cat feed >source.asc' &); "
        "printf 'N\\nsource\\npoints\\nlist\\n501\\n399\\n199\\n301\\n' | timeout 10 "
        "'" AREACUT_BINARY "' >screen.txt 2>errors.txt";
    EXPECT_EQ(1, tarnel_test::RunCommand(command).status);
    EXPECT_EQ(
        "Source file cannot be read twice in areacut\n"
        "  source.asc: a pipe or a device, which gives its lines only once\n",
        tarnel_test::ReadFileBytes("errors.txt"));
    EXPECT_EQ((std::vector<std::string>{"errors.txt", "feed", "screen.txt", "source.asc"}),
              FilesHere());
  }
}

}  // namespace
