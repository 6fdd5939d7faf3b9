// The collecting pass: the section frame and the entities' groups, in one read of the file.
#include "dxfcomplete/survey.h"

#include <optional>

#include "dxfcomplete/collector.h"
#include "dxfcomplete/group_reader.h"

namespace dxfcomplete {

Survey SurveyDrawing(const std::string& path, const std::string& name, std::string_view zTag) {
  Survey survey;
  GroupReader reader(path, name);
  Frame frame(survey, name);
  Collector collector(survey, zTag, name);
  std::uint64_t fileEnd = 0;
  auto visit = [&](const Group& group) {
    fileEnd = group.offset + group.raw.size();
    if (frame.Take(group)) collector.Collect(group);
    return true;
  };
  reader.ForEach(visit);
  if (const std::optional<Group> cut = CutGroup(reader, frame, survey)) visit(*cut);
  collector.End();
  frame.End(fileEnd);
  survey.lineFeedOnly = reader.EndsLinesWithLineFeed();
  survey.lastLine = reader.LinesRead();
  return survey;
}

}  // namespace dxfcomplete
