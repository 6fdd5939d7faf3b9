// The fork server as archivecvt uses it, against textio's fork_server_probe: each run a process
// of its own, so a crash, a hang or the server's own end spoils that run alone.
#include "archivecvt/fork_server_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace archivecvt {
namespace {

// Runs the probe program through a real ForkServer in a temporary folder made for each test. SetUp
// writes the input file, Run fills in the fixed parts of a ChildRun, and Output reads back what
// the run wrote to its standard output. One server_ serves all the runs of a test, so a later run
// also shows what state an earlier one left behind.
class ForkServerClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so that tests of this fixture running side by side
    // do not share files.
    folder_ = std::filesystem::temp_directory_path() /
              ("fork-server-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "in") << "keys\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  ChildResult Run(std::vector<std::string> arguments, double timeout = 10) {
    // The program's name takes the place of argv[0]; the probe's own arguments follow it.
    arguments.insert(arguments.begin(), "probe");
    return server_.Run({arguments, folder_.string(), {"PROBE=set"}, "in", "out", "err", timeout});
  }
  std::string Output() const {
    std::ifstream file(folder_ / "out");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
  ForkServer server_{{FORK_SERVER_PROBE}};
};

TEST_F(ForkServerClientTest, EachRunHasItsFolderStreamsEnvironmentAndStatus) {
  EXPECT_EQ(0, Run({"echo", "a b", "c"}).code);
  // The line joins the word from the input file, the arguments and the value of PROBE, so one
  // comparison covers all three.
  EXPECT_EQ("keys echo a b c set\n", Output());
  const ChildResult exited = Run({"exit", "3"});
  EXPECT_EQ(ChildResult::End::kExited, exited.end);
  EXPECT_EQ(3, exited.code);
}

TEST_F(ForkServerClientTest, ACrashAHangAndTheServersEndSpoilOnlyTheirRun) {
  const ChildResult crashed = Run({"crash"});
  EXPECT_EQ(ChildResult::End::kSignalled, crashed.end);
  EXPECT_EQ(SIGABRT, crashed.code);
  // The hang outlasts the 0.3 seconds, while the other runs have 10.
  EXPECT_EQ(ChildResult::End::kTimedOut, Run({"hang"}, 0.3).end);
  const ChildResult ended = Run({"end-server"});
  EXPECT_EQ(ChildResult::End::kNotStarted, ended.end);
  EXPECT_EQ("its server ended", ended.error);
  EXPECT_EQ(0, Run({"echo"}).code);  // a new server
  EXPECT_EQ("keys echo set\n", Output());
}

}  // namespace
}  // namespace archivecvt
