// A run ended by a signal leaves no temporary file beside OUTPUT, and OUTPUT as it was.
#pragma once

namespace dxfcomplete {

// Handles SIGINT, SIGTERM and SIGHUP (one ignored when the program starts stays ignored): the
// file that RemoveOnSignal names is removed, then the signal ends the process as it would have.
void RemoveTemporaryOnSignals();

// The file a signal removes from now on; nullptr: none. The path must stay in place until it is
// replaced.
void RemoveOnSignal(const char* path);

}  // namespace dxfcomplete
