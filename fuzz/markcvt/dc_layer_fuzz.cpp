// Any DC_LAYER file through LoadDescriptionTable: at most 260 entries, codes and layer names in
// capitals without end blanks, every code resolving through its first entry; the only failure
// is a 261st entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/markcvt/fuzz_console.h"
#include "markcvt/point_file.h"
#include "textio/error.h"

namespace {

// Empty text passes, so a caller that needs text must test for that itself. Bytes above 127 pass
// too, as only a to z count as small letters.
bool Clean(const std::string& text) {
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return false;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return false;
  }
  return true;
}

void CheckTable(const markcvt::DescriptionTable& table) {
  const auto& entries = table.Entries();
  if (entries.size() > markcvt::kMaxDescriptions) abort();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const markcvt::DescriptionEntry& entry = entries[i];
    if (entry.code.empty() || !Clean(entry.code) || !Clean(entry.layerName)) abort();
    if (entry.code.size() > 39) abort();
    const markcvt::DescriptionEntry* first = table.Find(entry.code);
    // Codes may repeat. If entries 0 and 3 share a code, looking up entry 3 must give entry 0, so
    // a pointer past the entry means the search missed an earlier match.
    if (first == nullptr || first > &entry || first->code != entry.code) abort();
    const markcvt::LayerKey layer = markcvt::ResolveLayerKey(table, entry.code);
    // The first entry alone decides: when its layer name is empty the code counts as unmapped,
    // even if a later duplicate names a layer.
    if (layer.mapped != !first->layerName.empty()) abort();
    if (layer.mapped && layer.name != first->layerName) abort();
    // An unmapped code becomes its own layer name with "_" for blanks, so no blank may remain.
    if (!layer.mapped && layer.name.find(' ') != std::string::npos) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  markcvt_fuzz::ReadScratchFile(data, size, {textio::kSubscriptOutOfRange},
                                [](textio::Console& console, int channel) {
                                  CheckTable(markcvt::LoadDescriptionTable(console, channel));
                                });
  return 0;
}
