// How a whole output takes its place in DEST: the one piece to switch when the shared way of
// writing under a temporary name arrives.
#pragma once

#include <string>
#include <string_view>

namespace archivecvt {

// Moves a file that is complete (written by a program in the working folder, on DEST's file
// system) to its place, replacing what stood there in one step.
void CommitOutput(const std::string& whole, const std::string& destination);

// Writes bytes to path through temporary (a name of DEST/.archivecvt/) and a rename, so path
// holds the old text or the new, never a part.
void CommitText(const std::string& path, const std::string& temporary, std::string_view bytes);

}  // namespace archivecvt
