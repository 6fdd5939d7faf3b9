// The end of a run: exit status, the report and its copy naming the file and line, failures that
// are not run-time errors, and signals that end the run.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iterator>
#include <new>
#include <utility>

#include "tests/test_support.h"
#include "textio/console.h"
#include "textio/terminal.h"

namespace textio {
namespace {

using tarnel_test::MakeScriptedConsole;

// EndProgram leaves the body by throwing a type private to the console, which Run catches with the
// status still 0, so ending this way does not count as a failure and prints no report.
TEST(ConsoleEnd, EndProgramAndReturnBothExitZeroAndFlushFiles) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {});
  Console& console = *run;
  EXPECT_EQ(0, console.Run([&] {
    console.OpenChannel("out.txt", FileMode::kOutput, 2);
    console.WriteLine(2, "kept");
    console.EndProgram();
    // EndProgram does not return, so "never" in the file would mean that the exception had been
    // swallowed inside the body.
    console.WriteLine(2, "never");
  }));
  // The body leaves channel 2 open, so these bytes reach the disk through the closing that Run
  // does after the body has ended.
  EXPECT_EQ("kept\r\n", tarnel_test::ReadFileBytes("out.txt"));
}

// A run that writes a line to a file and an item to the screen, then meets stop; the exit
// status, the file and the log after it.
struct StoppedRun {
  int status;
  // The bytes of out.txt, read after Run has returned and so after its channels were closed.
  std::string file;
  std::vector<std::string> log;
};

// The stop runs between a line that must be kept and one that must not be written. It may throw,
// or only raise a signal and return.
StoppedRun RunStoppedBy(const std::function<void(Console&)>& stop) {
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("sheetcvt", {});
  Console& console = *run;
  const int status = console.Run([&] {
    console.OpenChannel("out.txt", FileMode::kOutput, 2);
    console.WriteLine(2, "before");
    // An item leaves the cursor behind "working" without ending the line, which makes Report take
    // its branch for a column other than 1 and start a new line.
    console.WriteItem(kScreen, "working");
    stop(console);
    // After a stop that only raised a signal, this write is what has to notice the break and
    // throw; otherwise "never" would show up in the file.
    console.WriteLine(2, "never");
  });
  // The log is taken only after Run, because its last step, FinishOutputs, still hands the screen
  // to the sink. The folder must live until the file has been read here.
  return {status, tarnel_test::ReadFileBytes("out.txt"), run.LogLines()};
}

// The failed open on channel 1 must not cost the line already written on channel 2. Without the
// new line, the log would hold "workingFile not found in sheetcvt" as one line.
TEST(ConsoleEnd, AFailureKeepsWhatWasWrittenAndReportsOnANewLine) {
  const StoppedRun run = RunStoppedBy(
      [](Console& console) { console.OpenChannel("missing.txt", FileMode::kInput, 1); });
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("before\r\n", run.file);
  std::vector<std::string> expected = {"working", "File not found in sheetcvt"};
  EXPECT_EQ("", tarnel_test::LineDiff(expected, run.log));
}
// --- Failures that are not run-time errors, and signals that end the run ---------------------

struct UnexpectedFailureCase {
  std::function<void(Console&)> fail;
  std::string report;
};

// The cases take the branches of FailureMessage that do not handle a RuntimeError. bad_alloc has
// its own text, while the out_of_range from at(3) on an empty vector and the thrown int 42, which
// is no std::exception, both end in the catch-all.
TEST(ConsoleUnexpectedFailure, IsReportedWithTheFilesFlushed) {
  const std::vector<UnexpectedFailureCase> cases = {
      {[](Console&) { throw std::bad_alloc(); }, "Out of memory in sheetcvt"},
      {[](Console&) { (void)std::vector<int>().at(3); }, "Internal error in sheetcvt"},
      {[](Console&) { throw 42; }, "Internal error in sheetcvt"},
  };
  for (const UnexpectedFailureCase& test : cases) {
    SCOPED_TRACE(test.report);
    const StoppedRun run = RunStoppedBy(test.fail);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("before\r\n", run.file);
    EXPECT_EQ("", tarnel_test::LineDiff({"working", test.report}, run.log));
  }
}

// The process's own handlers for the length of a test, and the test process's afterwards.
class ConsoleSignals : public ::testing::Test {
 protected:
  // A signal that InstallSignalHandlers changes has to be listed here, or its handler would
  // outlast the test.
  static constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGTSTP, SIGCONT, SIGQUIT,
                                     SIGSEGV, SIGBUS,  SIGABRT, SIGFPE,  SIGPIPE, SIGXFSZ};
  // The old actions are read first, as sigaction with a null new action only reports the present
  // one. Installing before saving would make the destructor put the console's handlers back.
  ConsoleSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      sigaction(kSignals[i], nullptr, &saved_[i]);
    InstallSignalHandlers();
  }
  ~ConsoleSignals() override {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      sigaction(kSignals[i], &saved_[i], nullptr);
    // A break still pending would stop the next test that checks for one.
    gBreakRequested = 0;
  }
  // Runs parallel to kSignals: saved_[i] is the former action of kSignals[i].
  struct sigaction saved_[std::size(kSignals)] = {};
};

// A signal ends the run with status 1, like a failure, but the report is the bare "*Break*", since
// Report adds " in " and the program's name only to other messages.
TEST_F(ConsoleSignals, TerminationEndsTheRunAsBreakDoesAndKeepsTheFiles) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    // raise returns only after the handler has run, so the request is already there when the body
    // goes on to its next write.
    const StoppedRun run = RunStoppedBy([signal](Console&) { raise(signal); });
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("before\r\n", run.file);
    EXPECT_EQ("", tarnel_test::LineDiff({"working", "*Break*"}, run.log));
  }
  EXPECT_TRUE(EndRequestedBySignal());
}

// --- The report's copy: the file and line a failure met --------------------------------------

// A run in a fresh folder holding the files, stopped by what body does; the report's copy and
// the log a redirected run would print.
struct CopiedReport {
  // The copy split into lines: the report, then the detail, if there is one, indented by two
  // spaces.
  std::vector<std::string> errors;
  std::vector<std::string> log;
};

// The bytes are written as given, so each case decides its own line ends. The body has to fail:
// one that returns normally gives status 0 and breaks the expectation on Run.
CopiedReport ReportOf(const std::vector<std::pair<std::string, std::string>>& files,
                      const std::function<void(Console&)>& body,
                      std::vector<std::string> answers = {}) {
  tarnel_test::TempDir dir;
  for (const auto& [name, bytes] : files) tarnel_test::WriteFileBytes(name, bytes);
  auto run = MakeScriptedConsole("prog", std::move(answers));
  EXPECT_EQ(1, run->Run([&] { body(*run); }));
  return {run.ErrorLines(), run.LogLines()};
}

// Reads the file on channel 1 up to line count, then fails as a bad field there would.
std::function<void(Console&)> ReadThenFail(std::string name, int count,
                                           std::string_view message = kIllegalFunctionCall) {
  // The closure runs after this function has returned, so it holds its own copy of the name. The
  // message is only a view, and its text must outlive the closure, as the message constants do.
  return [name, count, message](Console& console) {
    console.OpenChannel(name, FileMode::kInput, 1);
    // The views are dropped; reading is what makes a line the last one read. With a count beyond
    // the end, the read itself throws and the given message is never used: count 3 on two lines
    // reports "Input past end of file".
    for (int i = 0; i < count; ++i) console.ReadLineView(1);
    // Carries no detail of its own, so FailureDetail has to decide from the message whether the
    // last line read is worth quoting.
    Fail(message);
  };
}

struct DetailCase {
  std::string what;
  std::vector<std::pair<std::string, std::string>> files;
  std::function<void(Console&)> body;
  std::string report;
  std::string detail;  // empty: the copy is the report line alone
};

TEST(ConsoleReportCopy, NamesTheFileAndTheLineWhereTheRunFailed) {
  // 59 bytes: 19 up to the comma after \xe9, then 40 of x. The expected quote keeps the first 40,
  // that is 19 and 21 of x. An escaped byte counts once towards the cut, though it is shown as
  // four characters.
  const std::string longLine =
      "17,5014.103,\x1b[2J\x01\xe9"
      "," +
      std::string(40, 'x');
  const std::vector<DetailCase> cases = {
      {"a field of a line",
       {{"FALCON.TXT", "1,2,3\r\n17,5014.103\r\n4,5,6\r\n"}},
       ReadThenFail("FALCON.TXT", 2),
       "Illegal function call in prog",
       "FALCON.TXT, line 2: \"17,5014.103\""},
      {"a long line with control bytes, cut and shown safely",
       {{"p.txt", longLine + "\r\n"}},
       ReadThenFail("p.txt", 1, kOverflow),
       "Overflow in prog",
       "p.txt, line 1: \"17,5014.103,\\x1B[2J\\x01\\xE9," + std::string(21, 'x') + "\"..."},
      {"a line read unless at the end, in one look at the channel",
       {{"FALCON.TXT", "1,2,3\r\n17,5014.103\r\n4,5,6\r\n"}},
       [](Console& console) {
         console.OpenChannel("FALCON.TXT", FileMode::kInput, 1);
         std::string_view line;
         // This way of reading must record the last line just as ReadLineView does, or the report
         // would have nothing to quote.
         for (int i = 0; i < 2; ++i) console.ReadLineViewUnlessAtEnd(1, line);
         Fail(kIllegalFunctionCall);
       },
       "Illegal function call in prog",
       "FALCON.TXT, line 2: \"17,5014.103\""},
      {"a line of a Unix text file",
       {{"t.ndx", "a\nb\nc\n"}},
       ReadThenFail("t.ndx", 3, kTypeMismatch),
       "Type mismatch in prog",
       "t.ndx, line 3: \"c\""},
      {"reading past the end",
       {{"t.ndx", "a\r\nb\r\n"}},
       ReadThenFail("t.ndx", 3, kOverflow),
       "Input past end of file in prog",
       "t.ndx, line 3: the file ends after line 2"},
      {"an empty file",
       {{"t.ndx", ""}},
       ReadThenFail("t.ndx", 1),
       "Input past end of file in prog",
       "t.ndx, line 1: the file holds no lines"},
      {"a line longer than a text",
       {{"t.ndx", "a\r\n" + std::string(40000, 'b')}},
       ReadThenFail("t.ndx", 2),
       "String too long in prog",
       "t.ndx, line 2: longer than 32767 bytes"},
      {"a failure of the program's own, no line in it",
       {},
       [](Console&) { Fail(kOverflow); },
       "Overflow in prog",
       ""},
      {"a break, which no line caused",
       {{"t.ndx", "a\r\n"}},
       ReadThenFail("t.ndx", 1, kBreak),
       "*Break*",
       ""},
      {"a failure after the file's close",
       {{"t.ndx", "a\r\n"}},
       [](Console& console) {
         console.OpenChannel("t.ndx", FileMode::kInput, 1);
         console.ReadLineView(1);
         // The line was read, but once its channel is closed the failure must no longer be pinned
         // on it.
         console.CloseChannel(1);
         Fail(kSubscriptOutOfRange);
       },
       "Subscript out of range in prog",
       ""},
  };
  for (const DetailCase& test : cases) {
    SCOPED_TRACE(test.what);
    const CopiedReport copied = ReportOf(test.files, test.body);
    std::vector<std::string> expected = {test.report};
    // The two spaces are those Report puts before the detail. A case without a detail expects no
    // second line at all, not an empty one.
    if (!test.detail.empty()) expected.push_back("  " + test.detail);
    EXPECT_EQ("", tarnel_test::LineDiff(expected, copied.errors));
    // The screen, and so the log, keep the report alone.
    EXPECT_EQ(std::vector<std::string>{test.report}, copied.log);
  }
}

// The same failure straight after a read names the line, as the table above shows. Once the user
// has answered or pressed a key, that input may be the cause, so the line must be forgotten.
TEST(ConsoleReportCopy, AQuestionOrKeyAfterTheLastLineNamesNoLine) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "key" : "question");
    const CopiedReport copied = ReportOf({{"t.ndx", "a\r\n"}},
                                         [key](Console& console) {
                                           console.OpenChannel("t.ndx", FileMode::kInput, 1);
                                           console.ReadLineView(1);
                                           if (key) {
                                             console.WaitKey();
                                           } else {
                                             console.AskText("Name");
                                           }
                                           Fail(kIllegalFunctionCall);
                                         },
                                         {"answer"});
    EXPECT_EQ(std::vector<std::string>{"Illegal function call in prog"}, copied.errors);
  }
}

// Here the detail travels inside the error, and FailureDetail returns it before looking at any
// line read. It spells the name as the program gave it, backslashes and capitals included.
TEST(ConsoleReportCopy, SaysWhyAFileCouldNotBeOpened) {
  auto opening = [](std::string name, FileMode mode = FileMode::kInput) {
    return [name, mode](Console& console) { console.OpenChannel(name, mode, 2); };
  };
  const std::vector<DetailCase> cases = {
      {"missing here",
       {},
       opening("tnacadla.ndx"),
       "File not found in prog",
       "tnacadla.ndx: no such file in the current folder"},
      {"missing in a folder",
       {},
       [](Console& console) {
         // Made inside the body because ReportOf creates its fresh folder only when called. With
         // jobs present the file is what is missing; the next case leaves jobs out and gets "Path
         // not found" instead.
         std::filesystem::create_directory("jobs");
         console.OpenChannel("jobs\\FALCON.TXT", FileMode::kInput, 2);
       },
       "File not found in prog",
       "jobs\\FALCON.TXT: no such file in that folder"},
      {"a missing folder",
       {},
       opening("jobs\\FALCON.TXT"),
       "Path not found in prog",
       "jobs\\FALCON.TXT: no such folder"},
      {"a drive letter",
       {},
       opening("A:TEMP.ASC"),
       "Path not found in prog",
       "A:TEMP.ASC: drive letters are not used on this system"},
      {"a folder", {}, opening("."), "Path/File access error in prog", ".: a folder, not a file"},
      {"no name at all",
       {},
       opening("", FileMode::kOutput),
       "Bad file name or number in prog",
       "no file name was given"},
      {"an output over a file read",
       {{"src.txt", "a\r\n"}},
       [](Console& console) {
         console.OpenChannel("src.txt", FileMode::kInput, 1);
         // Closing frees the channel but leaves the file's identity among those read in this run,
         // so the output is refused although nothing has the file open.
         console.CloseChannel(1);
         console.OpenChannel("SRC.TXT", FileMode::kOutput, 2);
       },
       "File already open in prog",
       "SRC.TXT: already open, or read, in this run"},
      {"a write that finds no room",
       {},
       [](Console& console) {
         console.OpenChannel("/dev/full", FileMode::kOutput, 2);
         console.WriteLine(2, "lost");
         // Written text waits in the channel's buffer, so a full device can show itself as late as
         // this close. The file must still be named then, although the channel's record is given
         // up before the flush.
         console.CloseChannel(2);
       },
       "Disk full in prog",
       "/dev/full: no room left to write it"},
  };
  for (const DetailCase& test : cases) {
    SCOPED_TRACE(test.what);
    const CopiedReport copied = ReportOf(test.files, test.body);
    EXPECT_EQ("", tarnel_test::LineDiff({test.report, "  " + test.detail}, copied.errors));
    EXPECT_EQ(std::vector<std::string>{test.report}, copied.log);
  }
}

// The printer is no numbered channel, so it names its own file.
TEST(ConsoleReportCopy, APrinterFileThatWasReadIsNamed) {
  tarnel_test::TempDir dir;
  tarnel_test::WriteFileBytes("src.txt", "a\r\n");
  auto run = MakeScriptedConsole("prog", {}, "SRC.TXT");
  EXPECT_EQ(1, run->Run([&] {
    run->OpenChannel("src.txt", FileMode::kInput, 1);
    run->CloseChannel(1);
    run->WriteLine(kPrinter, "listing");
  }));
  EXPECT_EQ(std::vector<std::string>(
                {"File already open in prog", "  SRC.TXT: already open, or read, in this run"}),
            run.ErrorLines());
  // The refusal must come before anything is emptied or added, so the source still holds its one
  // line.
  EXPECT_EQ("a\r\n", tarnel_test::ReadFileBytes("src.txt"));
}

TEST(ConsoleReportCopy, ASecondRunIsToldAnotherOneHoldsTheFile) {
  tarnel_test::TempDir dir;
  // Both holders live in one process, so the lock has to keep two FileChannels objects apart, not
  // just two processes. This one must stay alive while the console tries for the file.
  FileChannels firstRun;
  firstRun.LockFile("entity.sub");
  auto run = MakeScriptedConsole("prog", {});
  EXPECT_EQ(1, run->Run([&] { run->LockFile("entity.sub"); }));
  EXPECT_EQ(std::vector<std::string>({"Permission denied in prog",
                                      "  entity.sub: another run in this folder is using it"}),
            run.ErrorLines());
  // The link's target does not exist in this folder. The name is refused for being a link, with a
  // different message from that of a file held by another run.
  std::filesystem::create_symlink("elsewhere", "link.sub");
  auto linked = MakeScriptedConsole("prog", {});
  EXPECT_EQ(1, linked->Run([&] { linked->LockFile("link.sub"); }));
  EXPECT_EQ(std::vector<std::string>({"Path/File access error in prog",
                                      "  link.sub: a symbolic link, which is refused here"}),
            linked.ErrorLines());
}

// A program that catches a failure to look at it sees the message as ever.
TEST(ConsoleReportCopy, TheDetailLeavesTheMessageAsItWas) {
  // OpenChannel is called outside Run, so the error arrives here directly, with its detail already
  // attached and no report made.
  tarnel_test::TempDir dir;
  auto run = MakeScriptedConsole("prog", {});
  try {
    run->OpenChannel("missing.asc", FileMode::kInput, 1);
    ADD_FAILURE() << "opened a missing file";
  } catch (const RuntimeError& error) {
    // The detail is kept apart from what(), because code that compares the message with a
    // constant, as ReadFailureDetail does, needs the bare text.
    EXPECT_EQ(std::string(kFileNotFound), error.what());
    EXPECT_EQ("missing.asc: no such file in the current folder", error.detail());
  }
}

}  // namespace
}  // namespace textio
