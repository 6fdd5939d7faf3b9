// How a whole output and the manifest take their place in DEST: by a rename within DEST's file
// system, so DEST holds the old file or the new, never a part.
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
