// The signal handlers: only async-signal-safe calls, on a path made before the signal came.
#include "dxfcomplete/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace dxfcomplete {
namespace {

std::atomic<const char*> temporary{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read by a signal handler");

extern "C" void RemoveAndEnd(int signal) {
  if (const char* const path = temporary.load()) unlink(path);
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);  // delivered as the handler returns, by the default action: the process ends
}

}  // namespace

void RemoveTemporaryOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous = {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction handler = {};
    handler.sa_handler = RemoveAndEnd;
    sigfillset(&handler.sa_mask);  // a second signal waits until the file is gone
    sigaction(signal, &handler, nullptr);
  }
}

void RemoveOnSignal(const char* path) { temporary.store(path); }

}  // namespace dxfcomplete
