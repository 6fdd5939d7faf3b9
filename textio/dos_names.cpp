// DOS-style names resolved against the POSIX file system, which tells case apart.
#include "textio/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "textio/error.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

// Finds the existing path a DOS-style name means by trying it as spelled, then walking it
// component by component and listing a folder only where a component is missing in that spelling.
// Nothing is cached, so each call sees the file system as it is then. Wildcard matching works on
// the text alone.
bool Exists(const std::string& path);
std::string JoinPath(const std::string& directory, std::string_view name);

}  // namespace

std::string ResolveFileName(std::string_view name) {
  if (name.empty()) Fail(kBadFileNameOrNumber);
  // lstat reads a C string and would stop at the NUL, testing a shorter name than the one given.
  if (name.find('\0') != std::string_view::npos) Fail("Bad file name");
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    Fail(kPathNotFound);
  }
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (Exists(path)) return path;

  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view component = std::string_view(path).substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string exact = JoinPath(resolved, component);
    // DirectoryEntries leaves out "." and "..", so they have to be accepted here.
    if (component == "." || component == ".." || Exists(exact)) {
      resolved = exact;
      continue;
    }
    std::string match;
    for (const std::string& entry : DirectoryEntries(resolved)) {
      if (EqualIgnoringCase(entry, component)) {
        match = entry;
        break;
      }
    }
    // Without a match the spelling stays. Below a missing folder the listings are empty, so the
    // rest of the path keeps its spelling too.
    resolved = match.empty() ? exact : JoinPath(resolved, match);
  }
  if (path.back() == '/') resolved += '/';  // the name is not empty
  return resolved;
}

std::string ResolveInputName(const std::string& name) {
  try {
    return ResolveFileName(name);
  } catch (const RuntimeError& error) {
    Fail("cannot read " + name + ": " + error.what());
  }
}

// Goes back only to the last "*", letting it take one more character after each mismatch; an
// earlier star need not be retried. With "*a" and "banana" the first "a" uses up the pattern too
// early, so the star grows until it covers "banan".
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || EqualIgnoringCase(pattern.substr(p, 1), name.substr(n, 1)))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// A symlink counts, wherever it leads: the name is taken.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// An empty directory must add no "/", which would turn a relative name into an absolute one.
std::string JoinPath(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

}  // namespace
}  // namespace textio
