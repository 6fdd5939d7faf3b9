// The collecting pass: the section frame and the entities' groups, in one read of the file, and
// what a file's end says of it: cut off inside its entities or after them, or going on after EOF.
#include "dxfcomplete/survey.h"

#include <type_traits>

#include "dxfcomplete/collector.h"
#include "dxfcomplete/group_reader.h"

namespace dxfcomplete {
namespace {

std::string Lines(std::int64_t first, std::int64_t last) {
  if (first == last) return "line " + std::to_string(first);
  return "lines " + std::to_string(first) + (last == first + 1 ? " and " : " to ") +
         std::to_string(last);
}

// The words for a last group that the file's end cut.
std::string CutGroupWords(const GroupReader& reader) {
  const std::int64_t line = reader.TailGroup().line;
  if (reader.CutTail() == GroupReader::Tail::kPartValue) {
    return Lines(line, line + 1) + " (a group code and part of its value)";
  }
  return Lines(line, line) + " (a group code, or part of one, without its value)";
}

// A file that ends inside its entities keeps its whole entities: those that a group 0 after
// them closes. The one the end cut short is left out, as readers would read it wrong (a LINE
// to 0,0, an INSERT of a block without a name).
void EndInsideEntities(const GroupReader& reader, Collector& collector, Survey& survey,
                       const std::string& name, std::int64_t lastLine) {
  const bool nextBegun = reader.CutTail() != GroupReader::Tail::kNone && reader.TailCodeWhole() &&
                         reader.TailGroup().code == 0;
  std::string left;
  if (nextBegun) {
    survey.entitiesEnd = reader.TailGroup().offset;
    collector.Finish();
    survey.elevations.Finish(false);
    left = CutGroupWords(reader);
  } else if (collector.EntityOffset() == 0) {  // no entity begun
    survey.entitiesEnd = survey.entitiesBegin;
    if (reader.CutTail() != GroupReader::Tail::kNone) left = CutGroupWords(reader);
  } else {
    survey.entitiesEnd = collector.EntityOffset();
    collector.Drop();
    survey.elevations.Finish(true);
    left = Lines(collector.EntityLine(), lastLine) + " (the " + collector.EntityType() +
           " that the end cuts short)";
  }
  std::string warning = name + " ends at line " + std::to_string(lastLine) +
                        " without the end of its ENTITIES section; completed with the whole "
                        "entities it holds";
  if (!left.empty()) warning += "; " + left + " left out";
  survey.warnings.push_back(std::move(warning));
}

}  // namespace

Survey SurveyDrawing(const std::string& path, const std::string& name, std::string_view zTag) {
  Survey survey(zTag, name);
  GroupReader reader(path, name);
  Frame frame(survey, name);
  Collector collector(survey, zTag, name);
  const bool elevations = !zTag.empty();
  std::uint64_t fileEnd = 0;
  auto visit = [&](const Group& group, auto withElevations) {
    fileEnd = group.offset + group.raw.size();
    if (frame.Take(group)) {
      collector.Collect(group);
      if (withElevations) survey.elevations.Take(group);
    }
    return !frame.Done();  // what follows EOF is no part of the drawing
  };
  // A loop of each kind, so that a run without elevations tests for them in none of its groups.
  if (elevations) {
    reader.ForEach([&](const Group& group) { return visit(group, std::true_type{}); });
  } else {
    reader.ForEach([&](const Group& group) { return visit(group, std::false_type{}); });
  }
  const GroupReader::Tail tail = reader.CutTail();
  std::int64_t lastLine = reader.LinesRead();
  if (tail != GroupReader::Tail::kNone) {
    lastLine = reader.TailGroup().line + (tail == GroupReader::Tail::kPartValue ? 1 : 0);
  }
  const Group& cut = reader.TailGroup();
  const bool cutWhole = tail == GroupReader::Tail::kPartValue && cut.code == 0 &&
                        (cut.value == (frame.InEntities() ? "ENDSEC" : "EOF"));
  const bool taken = cutWhole || (tail == GroupReader::Tail::kPartValue && !frame.InEntities() &&
                                  !frame.AfterEntities());
  // A last line without its line end that reads as the entities' ENDSEC or the file's EOF
  // ends them; outside the entities a file's last line may lack its line end.
  if (taken) visit(reader.TakeTail(), elevations);
  if (frame.InEntities()) {
    EndInsideEntities(reader, collector, survey, name, lastLine);
  } else if (frame.AfterEntities()) {
    std::string warning = name + " ends at line " + std::to_string(lastLine) +
                          " without its EOF; completed with the entities it holds";
    if (!taken && tail != GroupReader::Tail::kNone) {
      warning += "; " + CutGroupWords(reader) + " left out";
    }
    survey.warnings.push_back(std::move(warning));
  } else if (tail == GroupReader::Tail::kNoValue) {
    reader.RefuseTail();
  }
  collector.End();
  if (elevations) survey.elevations.Finish(false);
  frame.End();
  if (!frame.InEntities()) survey.openSequenceLayer.reset();  // the file's own end stands
  survey.snapshot = reader.File().Snapshot();
  reader.File().RequireUnchanged();
  if (frame.Done() && fileEnd < static_cast<std::uint64_t>(survey.snapshot.size)) {
    survey.warnings.push_back(name + " goes on after its EOF (line " +
                              std::to_string(reader.LinesRead() - 1) +
                              "); what follows is ignored");
  }
  survey.lineFeedOnly = reader.EndsLinesWithLineFeed();
  return survey;
}

}  // namespace dxfcomplete
