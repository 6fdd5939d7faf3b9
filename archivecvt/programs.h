// Where the programs that archivecvt runs are: named by ARCHIVECVT_<NAME> (tests put a fake
// program there), else beside archivecvt (installed), in the build tree's <name>/ folder beside
// archivecvt's, or on PATH. A program not found has the empty path.
#pragma once

#include <string>
#include <vector>

namespace archivecvt {

struct Programs {
  std::string sheetcvt;
  std::string markcvt;
  std::string dxfcomplete;
  std::string pointexport;
  // `pointexport --serve`, which runs pointexport in forked children of one process per
  // worker; empty where pointexport is not found, or where ARCHIVECVT_POINTEXPORT names the
  // program (a stand-in, or each output a run of its own).
  std::vector<std::string> pointexportServer;
};

Programs FindPrograms();

}  // namespace archivecvt
