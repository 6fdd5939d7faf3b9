// The entities: copied through a large block of the file, the elevation groups written between
// the stretches.
#include "dxfcomplete/entity_copy.h"

#include <algorithm>
#include <memory>

#include "textio/error.h"
#include "textio/input_file.h"

namespace dxfcomplete {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

[[noreturn]] void Changed(const textio::InputFile& file) {
  textio::Fail("cannot read " + file.Name() + ": it changed while the run read it");
}

// The bytes of file from from to to onto dxf, block holding the bytes of the file from
// blockStart to blockEnd; a file that ends before to has changed.
void Copy(const textio::InputFile& file, std::uint64_t from, std::uint64_t to, DxfWriter& dxf,
          char* block, std::uint64_t& blockStart, std::uint64_t& blockEnd) {
  while (from < to) {
    if (from < blockStart || from >= blockEnd) {
      blockStart = from;
      blockEnd = from + file.ReadAt(static_cast<std::int64_t>(from), block, kBlock);
      if (blockEnd == blockStart) Changed(file);
    }
    const std::uint64_t stop = std::min(to, blockEnd);
    dxf.Bytes({block + (from - blockStart), static_cast<std::size_t>(stop - from)});
    from = stop;
  }
}

}  // namespace

void WriteEntities(const std::string& path, const std::string& name, const Survey& survey,
                   DxfWriter& dxf, std::ostream& warnings) {
  dxf.Group(0, "SECTION");
  dxf.Group(2, "ENTITIES");
  textio::InputFile file(path, name);
  file.RequireUnchanged(survey.snapshot);
  const auto block = std::make_unique<char[]>(kBlock);
  std::uint64_t blockStart = 0, blockEnd = 0;
  std::uint64_t from = survey.entitiesBegin;
  survey.splices.ForEach([&](const Splice& splice) {
    Copy(file, from, splice.at, dxf, block.get(), blockStart, blockEnd);
    dxf.Bytes(" 30");
    dxf.EndLine();
    dxf.Bytes(splice.value);
    dxf.EndLine();
    from = splice.at + splice.replaced;
  });
  Copy(file, from, survey.entitiesEnd, dxf, block.get(), blockStart, blockEnd);
  // The same size and time could hide a rewrite: the entities still end where they ended.
  std::string endsec(survey.endsec.size(), '\0');
  if (file.ReadAt(static_cast<std::int64_t>(survey.entitiesEnd), endsec.data(), endsec.size()) !=
          endsec.size() ||
      endsec != survey.endsec) {
    Changed(file);
  }
  file.RequireUnchanged(survey.snapshot);

  warnings << survey.elevationWarnings;
  if (survey.openSequenceLayer) {
    dxf.Group(0, "SEQEND");
    dxf.Group(8, *survey.openSequenceLayer);
  }
  dxf.Group(0, "ENDSEC");
  dxf.Group(0, "EOF");
}

}  // namespace dxfcomplete
