// The break a signal asks for: set by Ctrl+C (and SIGTERM, SIGHUP), read by every layer that
// may wait, which turns it into "*Break*" at its next step.
#pragma once

#include <csignal>

namespace textio {

inline volatile std::sig_atomic_t gBreakRequested = 0;

}  // namespace textio
