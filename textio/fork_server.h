// Serve forked runs of this program: a program whose start-up costs more than a run (pointexport,
// with GDAL's libraries) pays it once, then reads run requests and forks a child per run, each
// in its own process group with its folder, standard streams and environment, and reports its
// status. A crash or a hang stays in that child; the server itself only forks and waits.
//
// The exchange, over the server's standard input (requests) and output (answers): a request is
// a count of strings, then each string as a 32-bit length and its bytes (native byte order: both
// ends run on one machine): folder, the three stream files, the count of environment settings,
// the settings, then argv. Each request is answered twice, a 32-bit number each time: the
// child's pid once it is forked (a negative errno when fork failed, and nothing more for that
// request), so that the client may kill the child's group at a timeout; then its wait status.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace textio {

struct ForkRequest {
  std::string folder;                    // the child's working folder
  std::string stdinName;                 // its standard streams, names relative to folder
  std::string stdoutName;                // created or truncated
  std::string stderrName;                // created or truncated
  std::vector<std::string> environment;  // "NAME=value", added to the server's environment
  std::vector<std::string> argv;         // argv[0] is only the program's name in messages
};

// The client's side: the request's bytes, and sending them or reading one answer on
// descriptor. False when the other end is gone.
std::string EncodeForkRequest(const ForkRequest& request);
bool SendForkRequest(int descriptor, const ForkRequest& request);
bool ReceiveForkAnswer(int descriptor, std::int32_t& answer);

// The server's side, its whole main: reads requests from standard input until it ends, and for
// each forks a child that enters request.folder, takes its standard streams from the request's
// files (exit status 127 where it cannot) and its environment settings, restores the default
// handling of the stop signals, and ends with the status of program(argv without argv[0]).
// Returns 0 at the end of the requests, 1 when a request is malformed or the client is gone.
int ServeForks(const std::function<int(const std::vector<std::string>&)>& program);

}  // namespace textio
