// The DOS conventions of Tarnel file names on a POSIX file system: "\" for "/", names matched
// without regard to case, no drive letters, and the wildcards of a deletion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace textio {

// The path a DOS-style name stands for: "\" as "/", each component that does not exist exactly
// replaced by an existing one that differs only in case. An empty name is "Bad file name or
// number", a drive letter "Path not found", a NUL "Bad file name".
std::string ResolveFileName(std::string_view name);

// ResolveFileName for an input of our own commands, whose messages name what was typed: a name
// that cannot be one is the run-time error "cannot read NAME: <reason>". A name that reaches no
// file is said when the file is opened.
std::string ResolveInputName(const std::string& name);

// Whether the name fits the pattern, case-blind: "*" any run of characters, "?" any one.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The entries of a folder ("" for the current one) but "." and "..", sorted so that a case-blind
// match is the same on every run; none when it cannot be read.
std::vector<std::string> DirectoryEntries(const std::string& directory);

}  // namespace textio
