// The server side against fork_server_probe, its requests from a file and its answers into one:
// each run a child in its own group with its folder, streams and environment, and its status.
#include "textio/fork_server.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>

#include "tests/test_support.h"

namespace textio {
namespace {

// The requests served in a row; the numbers answered (a pid and a wait status for each).
std::vector<std::int32_t> Serve(const std::vector<ForkRequest>& requests) {
  std::string bytes;
  for (const ForkRequest& request : requests) bytes += EncodeForkRequest(request);
  tarnel_test::WriteFileBytes("requests", bytes);
  EXPECT_EQ(0,
            tarnel_test::RunCommand(std::string(FORK_SERVER_PROBE) + " <requests >answers").status);
  const std::string answers = tarnel_test::ReadFileBytes("answers");
  std::vector<std::int32_t> numbers(answers.size() / sizeof(std::int32_t));
  std::memcpy(numbers.data(), answers.data(), numbers.size() * sizeof(std::int32_t));
  return numbers;
}

ForkRequest Probe(std::vector<std::string> arguments, std::string out = "out") {
  arguments.insert(arguments.begin(), "probe");
  return {"run", "in", std::move(out), "err", {"PROBE=set"}, std::move(arguments)};
}

TEST(ForkServer, EachRunHasItsFolderStreamsEnvironmentGroupAndStatus) {
  tarnel_test::TempDir dir;
  std::filesystem::create_directory("run");
  tarnel_test::WriteFileBytes("run/in", "keys\n");
  const auto answers = Serve({Probe({"echo", "a b", "c"}),
                              Probe({"exit", "3"}, "exit"),
                              Probe({"crash"}, "crash"),
                              Probe({"group"}, "group"),
                              {"missing", "in", "out", "err", {}, {"probe", "echo"}}});
  ASSERT_EQ(10u, answers.size());
  for (std::size_t i = 0; i < answers.size(); i += 2) EXPECT_GT(answers[i], 0);
  EXPECT_TRUE(WIFEXITED(answers[1]) && WEXITSTATUS(answers[1]) == 0);
  EXPECT_EQ("keys echo a b c set\n", tarnel_test::ReadFileBytes("run/out"));
  EXPECT_TRUE(WIFEXITED(answers[3]) && WEXITSTATUS(answers[3]) == 3);
  EXPECT_TRUE(WIFSIGNALED(answers[5]) && WTERMSIG(answers[5]) == SIGABRT);
  EXPECT_EQ("own\n", tarnel_test::ReadFileBytes("run/group"));
  // A folder it cannot enter is the run's failure, not the server's.
  EXPECT_TRUE(WIFEXITED(answers[9]) && WEXITSTATUS(answers[9]) == 127);
}

TEST(ForkServer, AMalformedRequestEndsTheServerWithoutARun) {
  tarnel_test::TempDir dir;
  for (const std::string& bytes : {std::string("\x02\0\0\0", 4) + std::string("\x01\0\0\0a", 5),
                                   std::string("keys typed at a terminal\n")}) {
    tarnel_test::WriteFileBytes("requests", bytes);
    EXPECT_EQ(
        1, tarnel_test::RunCommand(std::string(FORK_SERVER_PROBE) + " <requests >answers").status);
    EXPECT_EQ("", tarnel_test::ReadFileBytes("answers"));
  }
}

}  // namespace
}  // namespace textio
