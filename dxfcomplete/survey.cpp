// The collecting pass: the frame up to the entities, then the entities in one pass, or in
// stretches on several threads where the file is large enough for threads to pay.
#include "dxfcomplete/survey.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "dxfcomplete/collector.h"
#include "dxfcomplete/group_reader.h"
#include "dxfcomplete/survey_chunks.h"

namespace dxfcomplete {
namespace {

// Stretches of at least 4 MiB, two at least: on the first 12 MB of the bench/dxfcomplete sheet
// three stretches take a run from 25.0 ms to 23.4 (means), so a smaller file has little to gain.
constexpr std::uint64_t kLeastStretch = std::uint64_t{4} << 20;
constexpr unsigned kMostThreads = 8;

unsigned Threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads); }

}  // namespace

Survey SurveyDrawing(const std::string& path, const std::string& name, std::string_view zTag) {
  const std::uint64_t size = InputFile(path).Size();
  const std::uint64_t stretch = std::max(kLeastStretch, size / Threads() + 1);
  return SurveyDrawing(path, name, zTag, Threads() > 1 && size >= 2 * stretch ? stretch : 0);
}

Survey SurveyDrawing(const std::string& path, const std::string& name, std::string_view zTag,
                     std::uint64_t stretchBytes) {
  Survey survey;
  EntitiesStart start;
  bool inStretches = false;
  {
    GroupReader reader(path, name);
    Frame frame(survey, name);
    Collector collector(survey, zTag);
    std::uint64_t fileEnd = 0;
    auto visit = [&](const Group& group) {
      fileEnd = group.offset + group.raw.size();
      if (!frame.Take(group)) {
        // The entities begin: the rest in stretches, when the file holds more than one.
        if (stretchBytes == 0 || !frame.InEntities()) return true;
        start.offset = survey.entitiesBegin;
        start.linesBefore = group.line + 1;
        inStretches = true;
        return false;
      }
      collector.Collect(group);
      return true;
    };
    reader.ForEach(visit);
    if (const std::optional<Group> cut = CutGroup(reader, frame, survey)) visit(*cut);
    survey.lineFeedOnly = reader.EndsLinesWithLineFeed();
    if (!inStretches) {
      collector.Finish();
      frame.End(fileEnd);
      survey.lastLine = reader.LinesRead();
      return survey;
    }
  }
  start.size = InputFile(path).Size();
  if (start.offset >= start.size) {
    // No entities: one pass over the frame that is left.
    return SurveyDrawing(path, name, zTag, 0);
  }
  SurveyEntitiesInStretches(path, name, zTag, start, stretchBytes, Threads(), survey);
  return survey;
}

}  // namespace dxfcomplete
