// The convention's help, version and misuse, over CLI11's own: our usage texts are written by
// hand to fit 80 columns, and a misuse names the program as every message of ours does.
#include "cli/command.h"

#include <new>

namespace cli {
namespace {

// CLI11's kind of error for a misuse that a callback finds, so that Parse takes it as CLI11's.
class MisuseError : public CLI::ParseError {
 public:
  explicit MisuseError(const std::string& what)
      : CLI::ParseError("Misuse", what, CLI::ExitCodes::ValidationError) {}
};

int SayMisuse(std::string_view program, std::string_view what, std::ostream& err) {
  err << program << ": " << what << " (" << program << " --help shows the usage)\n";
  return 2;
}

}  // namespace

void AddStandardFlags(CLI::App& app) {
  app.set_help_flag("-h,--help");
  app.set_version_flag("--version", app.get_name() + " (Tarnel export tools) " TARNEL_VERSION);
}

std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& arguments,
                         std::string_view usage, std::ostream& out, std::ostream& err) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    out << usage;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << "\n";
  } catch (const CLI::ParseError& error) {
    return SayMisuse(app.get_name(), error.what(), err);
  }
  out.flush();
  if (out) return 0;
  err << app.get_name() << ": cannot write to standard output\n";  // a full disk, a closed pipe
  return 1;
}

void Misuse(const std::string& what) { throw MisuseError(what); }

int ReportFailures(std::string_view program, std::ostream& err, const std::function<int()>& body) {
  try {
    return body();
  } catch (const MisuseError& error) {
    return SayMisuse(program, error.what(), err);
  } catch (const std::bad_alloc&) {
    err << program << ": out of memory\n";
  } catch (const std::exception& error) {
    err << program << ": " << error.what() << "\n";
  }
  return 1;
}

}  // namespace cli
