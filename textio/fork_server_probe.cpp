// A fork server for the tests, whose program does what its first argument says: "exit N",
// "crash" (SIGABRT), "hang", "echo" (its arguments and the environment's PROBE on stdout),
// "end-server" (kills the server, then exits 0) or "group" ("own" on stdout when it leads a
// process group of its own). The crash is an abort: the sanitizers turn a
// SIGSEGV into an exit of their own.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "textio/fork_server.h"

int main() {
  return textio::ServeForks([](const std::vector<std::string>& arguments) {
    const std::string what = arguments.empty() ? "" : arguments[0];
    if (what == "exit") return std::stoi(arguments.at(1));
    if (what == "crash") std::abort();
    if (what == "hang") std::this_thread::sleep_for(std::chrono::hours(1));
    if (what == "end-server") kill(getppid(), SIGKILL);
    if (what == "group") std::cout << (getpgrp() == getpid() ? "own" : "shared") << '\n';
    if (what == "echo") {
      std::string line;
      std::getline(std::cin, line);
      std::cout << line;
      for (const std::string& argument : arguments) std::cout << ' ' << argument;
      std::cout << ' ' << (std::getenv("PROBE") ? std::getenv("PROBE") : "-") << '\n';
    }
    return 0;
  });
}
