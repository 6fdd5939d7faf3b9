// The signal handlers of the modern commands: only async-signal-safe calls (unlink, sigaction,
// raise), on paths that were made before the signal came.
#include "textio/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "textio/output_set.h"

namespace textio {
namespace {

constexpr int kSlots = 64;  // more outputs than any command writes at once
std::atomic<const char*> gTemporaries[kSlots];
static_assert(std::atomic<const char*>::is_always_lock_free, "read by a signal handler");

extern "C" void RemoveAndEnd(int signal) {
  for (auto& slot : gTemporaries) {
    if (const char* const path = slot.load()) unlink(path);
  }
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);  // delivered as the handler returns, by the default action: the process ends
}

}  // namespace

int RememberTemporary(const char* path) {
  for (int slot = 0; slot < kSlots; ++slot) {
    const char* empty = nullptr;
    if (gTemporaries[slot].compare_exchange_strong(empty, path)) return slot;
  }
  return -1;
}

void ForgetTemporary(int slot) {
  if (slot >= 0 && slot < kSlots) gTemporaries[slot].store(nullptr);
}

void RemoveTemporariesOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous = {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction handler = {};
    handler.sa_handler = RemoveAndEnd;
    sigfillset(&handler.sa_mask);  // a second signal waits until the files are gone
    sigaction(signal, &handler, nullptr);
  }
}

}  // namespace textio
