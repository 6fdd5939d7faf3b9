// The collecting pass: the section frame around the entities, the entities' groups handed to
// the collector, and what the file's end says of it: cut off inside its entities or after them,
// or going on after EOF.
#include "dxfcomplete/survey.h"

#include <algorithm>

#include "dxfcomplete/collector.h"
#include "dxfcomplete/group_reader.h"
#include "textio/error.h"
#include "textio/failure_detail.h"

namespace dxfcomplete {
namespace {

// The sections, and where the entities stand.
class Frame {
 public:
  Frame(Survey& survey, const std::string& name) : survey_(survey), name_(name) {}
  // Whether the group belongs to an entity.
  bool Take(const Group& group) {
    // Nearly every group is one inside an entity: no call for it.
    if (state_ == State::kEntities && group.code != 0) return true;
    return TakeFrameGroup(group);
  }
  bool InEntities() const { return state_ == State::kEntities; }
  bool AfterEntities() const { return state_ == State::kBetween && sawEndsec_; }
  bool Done() const { return state_ == State::kDone; }  // at EOF
  std::uint64_t EofEnd() const { return eofEnd_; }      // where the EOF group ends, once Done
  // After the last group: a file without a SECTION or an ENTITIES section is refused.
  void End() const;

 private:
  enum class State { kStart, kSectionName, kEntities, kBetween, kDone };
  bool TakeFrameGroup(const Group& group);
  [[noreturn]] void Refuse(const Group& group, const std::string& what) const {
    textio::Fail(name_ + " line " + std::to_string(group.line) + ": " + what);
  }
  Survey& survey_;
  const std::string& name_;
  State state_ = State::kStart;
  bool sawEntities_ = false;
  bool sawEndsec_ = false;
  std::uint64_t eofEnd_ = 0;
};

bool Frame::TakeFrameGroup(const Group& group) {
  switch (state_) {
    case State::kEntities:  // a group 0: Take hands on every other
      if (group.value == "ENDSEC") {
        survey_.entitiesEnd = group.offset;
        survey_.endsec = group.raw;
        sawEndsec_ = true;
        state_ = State::kBetween;
        return false;
      }
      if (group.value == "SECTION" || group.value == "EOF") {
        Refuse(group, "ENTITIES ends without ENDSEC");
      }
      return true;
    case State::kStart:
    case State::kBetween:
      if (group.code == 999) return false;
      if (group.code == 0 && group.value == "SECTION") {
        state_ = State::kSectionName;
      } else if (group.code == 0 && group.value == "EOF" && state_ == State::kBetween) {
        state_ = State::kDone;
        eofEnd_ = group.offset + group.raw.size();
      } else if (state_ == State::kStart) {
        textio::Fail(name_ + " is not a DXF file: it does not begin with a SECTION");
      } else {
        std::string what(1, '"');  // built by appends: GCC 12 misreads "..." + std::string
        what.append(textio::Printable(group.value)).append("\" stands outside any section");
        Refuse(group, what);
      }
      return false;
    case State::kSectionName:
      if (group.code != 2) Refuse(group, "a SECTION without its name");
      if (group.value != "ENTITIES") {
        const bool made = group.value == "HEADER" || group.value == "TABLES" ||
                          group.value == "BLOCKS";  // what completing would write
        Refuse(group, std::string("the file ") + (made ? "already " : "") + "holds a " +
                          textio::Printable(group.value) +
                          " section; dxfcomplete completes files that hold entities only");
      }
      if (sawEntities_) Refuse(group, "a second ENTITIES section");
      sawEntities_ = true;
      survey_.entitiesBegin = group.offset + group.raw.size();
      state_ = State::kEntities;
      return false;
    case State::kDone:
      return false;
  }
  return false;
}

void Frame::End() const {
  if (state_ == State::kStart) {
    textio::Fail(name_ + " is not a DXF file: it does not begin with a SECTION");
  }
  if (!sawEntities_) textio::Fail(name_ + " holds no ENTITIES section");
}

std::string Lines(std::int64_t first, std::int64_t last) {
  if (first == last) return "line " + std::to_string(first);
  return "lines " + std::to_string(first) + (last == first + 1 ? " and " : " to ") +
         std::to_string(last);
}

// The words for a last group that the file's end cut.
std::string CutGroupWords(const Group& tail) {
  if (tail.cut == Cut::kInValue) {
    return Lines(tail.line, tail.line + 1) + " (a group code and part of its value)";
  }
  return Lines(tail.line, tail.line) + " (a group code, or part of one, without its value)";
}

// The type of the entity whose group 0 stands at offset, read again: kept for each entity as it
// began, it would cost the survey of the bench/dxfcomplete sheet a hundredth.
std::string TypeAt(const textio::InputFile& file, std::uint64_t offset) {
  std::string lines;
  char part[4096];
  for (std::size_t got = 1; got > 0 && std::count(lines.begin(), lines.end(), '\n') < 2;) {
    got = file.ReadAt(static_cast<std::int64_t>(offset + lines.size()), part, sizeof part);
    lines.append(part, got);
  }
  std::string_view type = lines;
  type.remove_prefix(std::min(type.find('\n') + 1, type.size()));
  type = type.substr(0, type.find('\n'));
  if (type.ends_with('\r')) type.remove_suffix(1);
  return std::string(type);
}

// A file that ends inside its entities keeps its whole entities: those that a group 0 after
// them closes. The one the end cut short is left out, as readers would read it wrong (a LINE
// to 0,0, an INSERT of a block without a name).
std::string EndInsideEntities(const GroupReader& reader, const Group* tail, Collector& collector,
                              Survey& survey, std::int64_t lastLine) {
  const Entity& entity = collector.Current();
  if (tail != nullptr && tail->cut != Cut::kInCode && tail->code == 0) {  // the next one begun
    survey.entitiesEnd = tail->offset;
    collector.Finish();
    return CutGroupWords(*tail);
  }
  if (entity.offset == 0) {  // none begun
    survey.entitiesEnd = survey.entitiesBegin;
    return tail != nullptr ? CutGroupWords(*tail) : "";
  }
  survey.entitiesEnd = entity.offset;
  std::string left = Lines(entity.line, lastLine) + " (the " +
                     textio::Printable(TypeAt(reader.File(), entity.offset)) +
                     " that the end cuts short)";
  collector.Drop();
  return left;
}

// What the file's end says of it. A last line without its line end that reads as the
// entities' ENDSEC or the file's EOF ends them; outside the entities a file's last line may
// lack its line end.
template <typename Visit>
void TakeTheEnd(const GroupReader& reader, const Frame& frame, Collector& collector, Survey& survey,
                const std::string& name, Visit&& visit) {
  const Group* tail = reader.Tail();
  const bool inValue = tail != nullptr && tail->cut == Cut::kInValue;
  const std::int64_t lastLine =
      tail == nullptr ? reader.LinesRead() : tail->line + (inValue ? 1 : 0);
  const bool taken =
      inValue && ((tail->code == 0 && tail->value == (frame.InEntities() ? "ENDSEC" : "EOF")) ||
                  (!frame.InEntities() && !frame.AfterEntities()));
  if (taken) {
    visit(*tail);
    tail = nullptr;  // a part of the file now, not a group left out
  }
  std::string warning = name + " ends at line " + std::to_string(lastLine);
  std::string left;
  if (frame.InEntities()) {
    warning +=
        " without the end of its ENTITIES section; completed with the whole entities it "
        "holds";
    left = EndInsideEntities(reader, tail, collector, survey, lastLine);
  } else if (frame.AfterEntities()) {
    warning += " without its EOF; completed with the entities it holds";
    if (tail != nullptr) left = CutGroupWords(*tail);
  } else {
    // Before the entities a cut value line was taken as the file's own; a code line without
    // its value is refused.
    if (tail != nullptr && !inValue) reader.RefuseTail();
    return;
  }
  if (!left.empty()) warning += "; " + left + " left out";
  survey.warnings.push_back(std::move(warning));
}

}  // namespace

Survey SurveyDrawing(const std::string& path, const std::string& name, std::string_view zTag) {
  Survey survey;
  GroupReader reader(path, name);
  Frame frame(survey, name);
  Collector collector(survey, zTag, name);
  auto visit = [&](const Group& group) {
    if (frame.Take(group)) collector.Collect(group);
    return !frame.Done();  // what follows EOF is no part of the drawing
  };
  reader.ForEach(visit);
  TakeTheEnd(reader, frame, collector, survey, name, visit);
  collector.End();
  frame.End();
  if (!frame.InEntities()) survey.openSequenceLayer.reset();  // the file's own end stands
  survey.snapshot = reader.File().Snapshot();
  reader.File().RequireUnchanged();
  if (frame.Done() && frame.EofEnd() < static_cast<std::uint64_t>(survey.snapshot.size)) {
    survey.warnings.push_back(name + " goes on after its EOF (line " +
                              std::to_string(reader.LinesRead() - 1) +
                              "); what follows is ignored");
  }
  survey.lineFeedOnly = reader.EndsLinesWithLineFeed();
  return survey;
}

}  // namespace dxfcomplete
