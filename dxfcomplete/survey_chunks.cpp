// Stretches: a sweep counts each stretch's line feeds, so that each knows its line numbers
// and which of its lines are group codes; each then collects from its first entity to the
// first entity of the next, and the records are merged in order. Whatever one entity hands
// the next (the INSERT its ATTRIBs belong to, the coordinates it leaves out, a POLYLINE left
// open) is carried across in the merge.
#include "dxfcomplete/survey_chunks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "dxfcomplete/collector.h"
#include "dxfcomplete/group_reader.h"
#include "dxfcomplete/stretches.h"

namespace dxfcomplete {
namespace {

// One stretch: where it starts and what it collected.
struct Stretch {
  std::uint64_t begin = 0;
  std::int64_t linesBefore = 0;
  Survey survey;
  std::vector<Entity> orphans;  // ATTRIBs before its first INSERT
  std::optional<InsertPlace> lastInsert;
  bool sequenceTouched = false;
  Coordinates coordinates = {};  // as its last entity left them
  std::uint32_t given = 0, usedBeforeGiven = 0;
  // A failure before its first entity is one that the stretch before meets first, in the
  // groups of its last entity: the same failure, as it reads them alike.
  std::exception_ptr failure;
  // The ENDSEC that ends the entities, the stretch's last group: the frame goes on from it.
  std::optional<std::uint64_t> endsec;
  std::int64_t endsecLinesBefore = 0;
  // A stretch that read to the file's end: its end, its last line kept.
  bool reachedEnd = false;
  std::uint64_t fileEnd = 0;
  std::int64_t lastLine = 0;
};

// Collects the entities that begin in [stretch.begin, next) into stretch, the entity that the
// begin falls in left to the stretch before (unless first, which begins at the entities' first
// group).
void Collect(const std::string& path, const std::string& name, std::string_view zTag,
             std::uint64_t next, bool first, const Coordinates& coordinates, Stretch& stretch) {
  stretch.survey = Survey();
  GroupReader reader(path, name, stretch.begin, stretch.linesBefore);
  Frame frame(stretch.survey, name, true);
  Collector collector(stretch.survey, zTag, !first);
  collector.StartFrom(coordinates);
  bool started = first, stopped = false;
  stretch.fileEnd = stretch.begin;  // where a cut-off drops every group of the stretch
  try {
    auto visit = [&](const Group& group) {
      stretch.fileEnd = group.offset + group.raw.size();
      if (!started) {
        if (group.code != 0) return true;
        started = true;
      }
      if (group.code == 0 && group.offset >= next) {
        stopped = true;
        return false;
      }
      if (!frame.Take(group)) {  // the ENDSEC
        stretch.endsec = group.offset;
        stretch.endsecLinesBefore = group.line - 1;
        stopped = true;
        return false;
      }
      collector.Collect(group);
      return true;
    };
    reader.ForEach(visit);
    if (const std::optional<Group> cut = CutGroup(reader, frame, stretch.survey)) visit(*cut);
  } catch (...) {
    stretch.failure = std::current_exception();
    return;
  }
  collector.Finish();
  stretch.reachedEnd = !stopped;
  stretch.lastLine = reader.LinesRead();
  stretch.orphans = collector.Orphans();
  if (const InsertPlace* insert = collector.LastInsert()) stretch.lastInsert = *insert;
  stretch.sequenceTouched = collector.SequenceTouched();
  stretch.coordinates = collector.LastCoordinates();
  stretch.given = collector.Given();
  stretch.usedBeforeGiven = collector.UsedBeforeGiven();
}

// The stretches' starts: each the first group code line after the start of its share of the
// bytes, its line number from the line feeds before it; a share too short to hold one goes to
// the stretch before it.
std::vector<Stretch> PlanStretches(const std::string& path, const EntitiesStart& start,
                                   std::uint64_t stretchBytes, unsigned threads) {
  const std::uint64_t bytes = start.size - start.offset;
  const std::size_t shares = static_cast<std::size_t>((bytes + stretchBytes - 1) / stretchBytes);
  std::vector<FeedCount> feeds(shares);
  RunInParallel(shares, threads, [&](std::size_t index) {
    const std::uint64_t begin = start.offset + index * stretchBytes;
    feeds[index] = CountLineFeeds(path, begin, std::min(start.size, begin + stretchBytes));
  });
  std::vector<Stretch> stretches(1);
  stretches[0].begin = start.offset;
  stretches[0].linesBefore = start.linesBefore;
  std::uint64_t feedsBefore = 0;  // since the entities' start
  for (std::size_t index = 0; index < shares; ++index) {
    const FeedCount& share = feeds[index];
    // The line after the entities' n-th line feed is a group code line when n is even.
    const std::size_t which = (feedsBefore + 1) % 2 == 0 ? 0 : 1;
    if (index > 0 && share.count > which && share.first[which] + 1 < start.size) {
      Stretch& stretch = stretches.emplace_back();
      stretch.begin = share.first[which] + 1;
      stretch.linesBefore = start.linesBefore + static_cast<std::int64_t>(feedsBefore + 1 + which);
    }
    feedsBefore += share.count;
  }
  return stretches;
}

// What the file before a stretch hands it: the last INSERT (its block in survey's blocks) and
// the coordinates as they were left.
struct Carried {
  std::optional<InsertPlace> insert;
  Coordinates coordinates = {};
};

void Merge(const Stretch& stretch, Carried& carried, Survey& survey) {
  if (carried.insert) {
    for (const Entity& orphan : stretch.orphans) {
      DefineAttribute(survey.blocks[carried.insert->block], orphan, *carried.insert);
    }
  }
  const Survey& part = stretch.survey;
  for (const std::string& layer : part.layers.Names()) survey.layers.Add(layer);
  for (const std::string& linetype : part.linetypes.Names()) survey.linetypes.Add(linetype);
  for (const std::string& style : part.styles.Names()) survey.styles.Add(style);
  for (const BlockUse& block : part.blocks) {
    const std::size_t count = survey.blocks.size();
    const std::size_t index = survey.blockNames.Add(block.name);
    if (index == count) survey.blocks.push_back({block.name, {}});
    BlockUse& into = survey.blocks[index];
    for (const AttributeDefinition& attribute : block.attributes) {
      const bool known = std::any_of(into.attributes.begin(), into.attributes.end(),
                                     [&](const AttributeDefinition& had) {
                                       return EqualIgnoringCase(had.tag, attribute.tag);
                                     });
      if (!known) into.attributes.push_back(attribute);
    }
  }
  survey.extents.Add(part.extents);
  if (stretch.sequenceTouched) survey.openSequenceLayer = part.openSequenceLayer;
  if (stretch.lastInsert) {
    carried.insert = stretch.lastInsert;
    carried.insert->block =
        survey.blockNames.Find(part.blockNames.Names()[stretch.lastInsert->block]);
  }
  for (int bit = 0; bit < 27; ++bit) {
    if (stretch.given & (std::uint32_t{1} << bit)) {
      carried.coordinates[bit / 9][bit % 9] = stretch.coordinates[bit / 9][bit % 9];
    }
  }
}

// Whether a stretch used, before it gave them, coordinates that the file before it gave
// other than the 0 it started from.
bool NeedsCarriedCoordinates(const Stretch& stretch, const Coordinates& carried) {
  for (int bit = 0; bit < 27; ++bit) {
    if ((stretch.usedBeforeGiven & (std::uint32_t{1} << bit)) &&
        std::bit_cast<std::uint64_t>(carried[bit / 9][bit % 9]) != 0) {
      return true;
    }
  }
  return false;
}

// The frame from the ENDSEC at offset on, read as one pass reads it.
void SurveyFrameAfter(const std::string& path, const std::string& name, std::uint64_t offset,
                      std::int64_t linesBefore, Survey& survey) {
  GroupReader reader(path, name, offset, linesBefore);
  Frame frame(survey, name, true);
  std::uint64_t fileEnd = 0;
  auto visit = [&](const Group& group) {
    fileEnd = group.offset + group.raw.size();
    frame.Take(group);  // a second ENTITIES section is refused at its name
    return true;
  };
  reader.ForEach(visit);
  if (const std::optional<Group> cut = CutGroup(reader, frame, survey)) visit(*cut);
  frame.End(fileEnd);
  survey.lastLine = reader.LinesRead();
}

}  // namespace

void SurveyEntitiesInStretches(const std::string& path, const std::string& name,
                               std::string_view zTag, const EntitiesStart& start,
                               std::uint64_t stretchBytes, unsigned threads, Survey& survey) {
  std::vector<Stretch> stretches = PlanStretches(path, start, stretchBytes, threads);
  const std::uint64_t none = std::numeric_limits<std::uint64_t>::max();
  auto next = [&](std::size_t index) {
    return index + 1 < stretches.size() ? stretches[index + 1].begin : none;
  };
  RunInParallel(stretches.size(), threads, [&](std::size_t index) {
    Collect(path, name, zTag, next(index), index == 0, Coordinates{}, stretches[index]);
  });
  Carried carried;
  for (std::size_t index = 0; index < stretches.size(); ++index) {
    Stretch& stretch = stretches[index];
    if (stretch.failure) std::rethrow_exception(stretch.failure);
    if (NeedsCarriedCoordinates(stretch, carried.coordinates)) {
      Collect(path, name, zTag, next(index), false, carried.coordinates, stretch);
    }
    Merge(stretch, carried, survey);
    if (stretch.endsec) {
      return SurveyFrameAfter(path, name, *stretch.endsec, stretch.endsecLinesBefore, survey);
    }
    if (stretch.reachedEnd) {
      survey.entitiesEnd = stretch.fileEnd;
      survey.lastLine = stretch.lastLine;
      survey.dropped = stretch.survey.dropped;
    }
  }
  Frame(survey, name, true).End(survey.entitiesEnd);  // a file cut off inside its entities
}

}  // namespace dxfcomplete
