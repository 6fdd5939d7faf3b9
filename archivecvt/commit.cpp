// rename(2) replaces the destination atomically on one file system, so a reader, or a run that
// is killed, never meets half an output.
#include "archivecvt/commit.h"

#include "archivecvt/system_files.h"

namespace archivecvt {

void CommitOutput(const std::string& whole, const std::string& destination) {
  RenameFile(whole, destination);
}

void CommitText(const std::string& path, const std::string& temporary, std::string_view bytes) {
  WriteNewFile(temporary, bytes);
  RenameFile(temporary, path);
}

}  // namespace archivecvt
