// The command line of our own commands (dxfcomplete, pointexport, archivecvt), on CLI11, one
// convention for all: -h/--help writes the command's usage text and --version its name and the
// tools' version, on out, with status 0; a misuse is "PROG: WHAT (PROG --help shows the
// usage)" on err, with status 2.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Gives app the flags -h/--help and --version; app's name is the program's.
void AddStandardFlags(CLI::App& app);

// Parses arguments (the program name not among them) into app, whose callbacks may call Misuse.
// nullopt: the run goes on. Otherwise the exit status, the usage, the version or the misuse
// written: 0 after -h/--help (usage on out) or --version, 2 after a misuse.
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& arguments,
                         std::string_view usage, std::ostream& out, std::ostream& err);

// A misuse that CLI11 does not see (a value out of range, a count of names), from a callback of
// the app that Parse parses, or found later in the run that ReportFailures runs.
[[noreturn]] void Misuse(const std::string& what);

// The top level of a command's run: body's result is the exit status. A misuse it throws ends the
// run with status 2, said as Parse says one; any other failure with status 1 and "PROG: <what>"
// on err, running out of memory said as such; by then the unwinding has removed the run's
// temporary files.
int ReportFailures(std::string_view program, std::ostream& err, const std::function<int()>& body);

}  // namespace cli
