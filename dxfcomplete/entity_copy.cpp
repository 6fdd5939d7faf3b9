// The entities: copied in large blocks, the elevation groups written between the stretches.
#include "dxfcomplete/entity_copy.h"

#include <algorithm>
#include <vector>

#include "textio/error.h"
#include "textio/input_file.h"

namespace dxfcomplete {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

// The input read forward in blocks, handing on the stretches asked for in file order.
class Source {
 public:
  explicit Source(textio::InputFile& file) : file_(file), block_(kCopyBlock) {}
  // The bytes from from to to, in pieces, to take; a file that ends before to has changed.
  template <typename Take>
  void Copy(std::uint64_t from, std::uint64_t to, Take&& take) {
    while (from < to) {
      if (from >= end_) {
        start_ = end_;
        end_ += file_.Read(block_.data(), block_.size());
        if (end_ == start_) Changed();
        continue;
      }
      const std::uint64_t stop = std::min(to, end_);
      take(
          std::string_view(block_.data() + (from - start_), static_cast<std::size_t>(stop - from)));
      from = stop;
    }
  }
  [[noreturn]] void Changed() const {
    textio::Fail("cannot read " + file_.Name() + ": it changed while the run read it");
  }

 private:
  textio::InputFile& file_;
  std::vector<char> block_;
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
  auto write = [&](std::string_view bytes) { dxf.Bytes(bytes); };
  std::uint64_t from = survey.entitiesBegin;
  survey.splices.ForEach([&](const Splice& splice) {
    source.Copy(from, splice.at, write);
    dxf.Bytes(" 30");
    dxf.EndLine();
    dxf.Bytes(splice.value);
    dxf.EndLine();
    from = splice.at + splice.replaced;
  });
  source.Copy(from, survey.entitiesEnd, write);
  // The same size and time could hide a rewrite: the entities still end where they ended.
  std::string endsec;
  source.Copy(survey.entitiesEnd, survey.entitiesEnd + survey.endsec.size(),
              [&](std::string_view bytes) { endsec += bytes; });
  if (endsec != survey.endsec) source.Changed();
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
