// The temporary files that a signal removes before it ends the run (see output_set.h): a fixed
// list of paths made before any signal can come, so that the handler only reads and unlinks.
#pragma once

namespace textio {

// Puts path on the list; it must stay in place, unchanged, until forgotten. The slot, or -1
// when the list is full.
int RememberTemporary(const char* path);
void ForgetTemporary(int slot);  // -1: nothing

}  // namespace textio
