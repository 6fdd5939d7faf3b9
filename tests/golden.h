// Golden whole-program cases: one folder a case under tests/data/<program>/, holding the inputs,
// the command tail, the answers and what the run must leave; tests/data/README.md gives the
// layout. The runner is the same for every program; a program only says how it is run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "textio/console.h"

namespace tarnel_test {

// How one program is run in-process: its name (the report's "in <name>" and its folder of
// cases), its whole run, and whether ezdxf's audit applies to the DXF files it writes.
struct GoldenProgram {
  std::string name;
  int (*run)(textio::Console& console, const std::string& commandTail);
  bool auditDxf = true;
};

// The folder of the program's cases, tests/data/<program.name>/.
std::filesystem::path GoldenCasesDir(const GoldenProgram& program);

// Runs the case held in caseDir in a fresh working directory on a scripted console and fails the
// current test where the run differs from the case: exit status, answers left over, screen,
// log, every file written, inputs changed or removed, and any file the case does not expect.
// DXF files of a run that ended normally are also read by both DXF readers. With
// TARNEL_REGENERATE set in the environment, the run's results are first written into the case
// as its new expectations. On a failure, the case as the run would have it is kept in a folder
// that the failure names.
void RunGoldenCase(const GoldenProgram& program, const std::filesystem::path& caseDir);

}  // namespace tarnel_test
