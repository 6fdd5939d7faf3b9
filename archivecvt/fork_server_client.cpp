// The server answers with the child's pid once it is forked, so that archivecvt itself kills
// the run's process group at a timeout: the server only forks and waits.
#include "archivecvt/fork_server_client.h"

#include <cstdint>
#include <cstring>

#include "textio/fork_server.h"

namespace archivecvt {

ForkServer::~ForkServer() { Stop(); }

void ForkServer::Stop() { EndServer(server_); }

ChildResult ForkServer::Run(const ChildRun& run) {
  ChildResult result;
  result.end = ChildResult::End::kNotStarted;
  if (StopSignal() != 0) {
    result.end = ChildResult::End::kStopped;
    return result;
  }
  if (server_.socket < 0 && !StartServer(command_, server_, result.error)) return result;
  const textio::ForkRequest request{run.folder,     run.stdinName,      run.stdoutName,
                                    run.stderrName, run.setEnvironment, run.argv};
  std::int32_t child = 0;
  if (!textio::SendForkRequest(server_.socket, request) ||
      !textio::ReceiveForkAnswer(server_.socket, child) || child < 0) {
    result.error = child < 0 ? std::strerror(-child) : "its server ended";
    Stop();
    return result;
  }
  const std::optional<ChildResult> ended =
      EndRun(child, AwaitReadable(server_.socket, run.timeoutSeconds), [this](int& status) {
        std::int32_t answer = 0;
        const bool received = textio::ReceiveForkAnswer(server_.socket, answer);
        status = answer;
        return received;
      });
  if (ended) return *ended;
  result.error = "its server ended";
  Stop();
  return result;
}

}  // namespace archivecvt
