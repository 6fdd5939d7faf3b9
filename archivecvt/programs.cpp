// A build tree keeps each program in a folder of its name; an install keeps them side by side.
#include "archivecvt/programs.h"

#include <cstdlib>
#include <string_view>

#include "archivecvt/system_files.h"
#include "archivecvt/system_processes.h"
#include "textio/text_operations.h"

namespace archivecvt {

namespace {

bool IsProgram(const std::string& path) {
  const auto status = Inspect(path, true);
  return status && status->type == EntryType::kFile && IsExecutable(path);
}

std::string Find(const std::string& name) {
  const std::string variable = "ARCHIVECVT_" + textio::UpperCase(name);
  if (const char* named = std::getenv(variable.c_str()); named != nullptr && *named != '\0') {
    return named;
  }
  const std::string here = ExecutableFolder();
  for (const std::string& candidate : {here + "/" + name, here + "/../" + name + "/" + name}) {
    if (IsProgram(candidate)) return candidate;
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const std::size_t end = std::min(folders.find(':'), folders.size());
    const std::string folder(folders.substr(0, end));
    folders.remove_prefix(std::min(end + 1, folders.size()));
    // An empty entry or "." would run whatever the current folder holds: not a program's home.
    if (folder.empty() || folder.front() != '/') continue;
    if (IsProgram(folder + "/" + name)) return folder + "/" + name;
  }
  return {};
}

}  // namespace

Programs FindPrograms() {
  Programs programs{
      Find("sheetcvt"), Find("markcvt"), Find("dxfcomplete"), Find("pointexport"), {}};
  const char* named = std::getenv("ARCHIVECVT_POINTEXPORT");
  if (!programs.pointexport.empty() && (named == nullptr || *named == '\0')) {
    programs.pointexportServer = {programs.pointexport, "--serve"};
  }
  return programs;
}

}  // namespace archivecvt
