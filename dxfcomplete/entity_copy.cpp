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

// The input read in blocks where the stretches asked for stand, handing them on in pieces.
class Source {
 public:
  explicit Source(const textio::InputFile& file)
      : file_(file), block_(std::make_unique<char[]>(kBlock)) {}
  // The bytes from from to to onto dxf; a file that ends before to has changed.
  void Copy(std::uint64_t from, std::uint64_t to, DxfWriter& dxf) {
    while (from < to) {
      if (from < start_ || from >= end_) {
        start_ = from;
        end_ = from + file_.ReadAt(static_cast<std::int64_t>(from), block_.get(), kBlock);
        if (end_ == start_) Changed();
      }
      const std::uint64_t stop = std::min(to, end_);
      dxf.Bytes({block_.get() + (from - start_), static_cast<std::size_t>(stop - from)});
      from = stop;
    }
  }
  [[noreturn]] void Changed() const { file_.FailChanged(); }

 private:
  const textio::InputFile& file_;
  std::unique_ptr<char[]> block_;
  std::uint64_t start_ = 0, end_ = 0;  // the file offsets that the block holds
};

}  // namespace

void WriteEntities(const std::string& path, const std::string& name, const Survey& survey,
                   DxfWriter& dxf, std::ostream& warnings) {
  dxf.Group(0, "SECTION");
  dxf.Group(2, "ENTITIES");
  textio::InputFile file(path, name);
  file.RequireUnchanged(survey.snapshot);
  Source source(file);
  std::uint64_t from = survey.entitiesBegin;
  survey.splices.ForEach([&](const Splice& splice) {
    source.Copy(from, splice.at, dxf);
    dxf.Group(30, splice.value);
    from = splice.at + splice.replaced;
  });
  source.Copy(from, survey.entitiesEnd, dxf);
  // The same size and time could hide a rewrite: the entities still end where they ended.
  std::string endsec(survey.endsec.size(), '\0');
  if (file.ReadAt(static_cast<std::int64_t>(survey.entitiesEnd), endsec.data(), endsec.size()) !=
          endsec.size() ||
      endsec != survey.endsec) {
    source.Changed();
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
