// Group codes and values alternate line by line; only code 0 lines start entities.
#include "archivecvt/dxf_count.h"

#include <algorithm>
#include <functional>

namespace archivecvt {

namespace {

std::string_view Trimmed(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const std::size_t end = line.find_last_not_of(" \t\r");
  return line.substr(start, end - start + 1);
}

// Calls counted(name) for each entity of ENTITIES, and counts those it accepts.
long long Count(std::string_view dxf, const std::function<bool(std::string_view)>& counted) {
  long long count = 0;
  bool inEntities = false;
  std::string_view code;
  bool isCode = true;
  while (!dxf.empty()) {
    const std::size_t end = std::min(dxf.find('\n'), dxf.size());
    const std::string_view line = Trimmed(dxf.substr(0, end));
    dxf.remove_prefix(std::min(end + 1, dxf.size()));
    if (isCode) {
      code = line;
    } else if (code == "2" && !inEntities && line == "ENTITIES") {
      inEntities = true;
    } else if (code == "0" && inEntities) {
      if (line == "ENDSEC") break;
      if (counted(line)) ++count;
    }
    isCode = !isCode;
  }
  return count;
}

}  // namespace

long long CountEntities(std::string_view dxf) {
  return Count(dxf, [](std::string_view name) {
    return name != "ATTRIB" && name != "VERTEX" && name != "SEQEND";
  });
}

long long CountInserts(std::string_view dxf) {
  return Count(dxf, [](std::string_view name) { return name == "INSERT"; });
}

}  // namespace archivecvt
