// A failed program run as one manifest reason: "PATH:LINE: message" where the program names a
// line, the path as the manifest names the file; else the program's message.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archivecvt/system_processes.h"

namespace archivecvt {

// The names a conversion's working folder gives its files, with the path shown for each.
using NameMap = std::vector<std::pair<std::string, std::string>>;

// The reason of a run of program that did not succeed (result), from what it wrote on stderr:
// the DOS programs' report ("Illegal function call in markcvt" and the detail line
// "  FALCON.TXT, line 11: ...") or our commands' "prog: FILE:LINE: reason".
std::string FailureReason(std::string_view program, const ChildResult& result,
                          std::string_view errors, double timeoutSeconds, const NameMap& names);

}  // namespace archivecvt
