// The entities: one block copy when they stay as they are; group by group when INSERTs take
// an elevation, each INSERT held back with its ATTRIBs until the elevation is known. In a large
// file the elevations are given on threads, in stretches that begin where an entity other than
// an ATTRIB begins, so that an INSERT and its ATTRIBs stay in one; the stretches are written,
// and their warnings said, in the file's order. On the bench/dxfcomplete points with --z-from
// a whole run takes 0.111 s instead of 0.152 (medians), in 15.5 MiB.
#include "dxfcomplete/entity_copy.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "dxfcomplete/group_reader.h"
#include "dxfcomplete/names.h"
#include "dxfcomplete/stretches.h"

namespace dxfcomplete {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;
// Stretches of the entities rewritten on threads, a few ahead of the one written: small, since
// each thread also holds a reader's buffer of 1 MiB, and a whole run stays under 16 MiB (a
// fourth thread takes the bench/dxfcomplete points to 16.5 MiB).
constexpr std::uint64_t kStretchBytes = std::uint64_t{256} << 10;
constexpr unsigned kThreads = 3;
// An INSERT held back with more ATTRIBs than this is written as it is: memory stays flat.
constexpr std::size_t kMaxHeldBytes = std::size_t{4} << 20;

// The bytes of a stretch of the entities as they are rewritten, into bytes: passed on to dxf
// each time a block is full, or, for a stretch rewritten on another thread, kept until its turn.
class EntityOutput {
 public:
  EntityOutput(DxfWriter* dxf, std::string& bytes) : dxf_(dxf), bytes_(bytes) {}
  void Add(std::string_view bytes) {
    bytes_ += bytes;
    if (dxf_ != nullptr && bytes_.size() >= kCopyBlock) Flush();
  }
  void Flush() {
    dxf_->Bytes(bytes_);
    bytes_.clear();
  }

 private:
  DxfWriter* dxf_;
  std::string& bytes_;
};

void CopyBytes(const std::string& path, std::uint64_t begin, std::uint64_t end, DxfWriter& dxf) {
  InputFile file(path);
  std::vector<char> block(kCopyBlock);
  std::uint64_t at = 0;
  while (at < end) {
    const std::size_t got = file.Read(block.data(), block.size());
    if (got == 0) break;
    const std::uint64_t from = std::max(at, begin), to = std::min(at + got, end);
    if (from < to) dxf.Bytes({block.data() + (from - at), static_cast<std::size_t>(to - from)});
    at += got;
  }
}

// An INSERT and its ATTRIBs, held back until the elevation is known: their bytes as they
// stand, and where the elevation goes into them. Written out as stretches between those
// places, not group by group: on the bench/dxfcomplete points the writing pass takes 101 ms
// instead of 133.
class HeldInsert {
 public:
  HeldInsert(std::string_view zTag, const std::string& name, const DxfWriter& dxf,
             EntityOutput& out, std::ostream& warnings)
      : zTag_(UpperAscii(zTag)), name_(name), dxf_(dxf), out_(out), warnings_(warnings) {}
  bool Holding() const { return holding_; }
  void Start() { holding_ = true; }
  // Takes a group of the INSERT or of an ATTRIB of it; an INSERT too long to hold is written
  // out as it is, and the rest of it then passes by.
  void Take(const Group& group);
  // Writes the held entities, with the elevation where one was found.
  void Release();
  int WithoutTag() const { return withoutTag_; }

 private:
  // Held bytes from begin to end that the elevation group replaces; after a 20 group, where
  // it is added (begin == end).
  struct Place {
    std::size_t begin, end;
  };
  void FinishEntity();
  void WriteHeld(std::string_view z);
  std::string zTag_;
  const std::string& name_;
  const DxfWriter& dxf_;
  EntityOutput& out_;
  std::ostream& warnings_;
  bool holding_ = false;
  std::string bytes_;
  std::vector<Place> places_;  // of the entities before the one being read
  // Of the entity being read: after each 20 group, and each 30 group; the 30 groups, when it
  // has any, take the elevation in place of the additions.
  std::vector<Place> additions_, replacements_;
  int entities_ = 0;
  std::string attribTag_, attribValue_;  // of the ATTRIB being read
  std::int64_t attribValueLine_ = 0;
  bool found_ = false;
  std::string value_;
  std::int64_t valueLine_ = 0;
  int withoutTag_ = 0;
};

void HeldInsert::Take(const Group& group) {
  const std::size_t begin = bytes_.size();
  bytes_ += group.raw;
  if (group.code == 0) {
    FinishEntity();
    ++entities_;
  } else if (group.code == 30) {
    replacements_.push_back({begin, bytes_.size()});
  } else if (group.code == 20) {
    additions_.push_back({bytes_.size(), bytes_.size()});
  } else if (entities_ > 1 && (group.code == 1 || group.code == 2)) {
    (group.code == 1 ? attribValue_ : attribTag_) = group.value;
    if (group.code == 1) attribValueLine_ = group.line + 1;
  }
  if (bytes_.size() <= kMaxHeldBytes) return;
  warnings_ << "dxfcomplete: " << name_ << " line " << group.line
            << ": an INSERT with too many ATTRIBs to hold; it is left without Z\n";
  WriteHeld({});
}

// The entity just read: where its elevation goes, and, for the ATTRIB of the tag (its tag and
// value may come in either order), its value.
void HeldInsert::FinishEntity() {
  const std::vector<Place>& places = replacements_.empty() ? additions_ : replacements_;
  places_.insert(places_.end(), places.begin(), places.end());
  additions_.clear();
  replacements_.clear();
  if (entities_ > 1 && !found_ && EqualIgnoringCase(attribTag_, zTag_)) {
    found_ = true;
    value_ = attribValue_;
    valueLine_ = attribValueLine_;
  }
  attribTag_.clear();
  attribValue_.clear();
}

void HeldInsert::Release() {
  FinishEntity();
  if (!found_) {
    ++withoutTag_;
    WriteHeld({});
    return;
  }
  double z = 0;
  if (!ParseReal(value_, z)) {
    warnings_ << "dxfcomplete: " << name_ << " line " << valueLine_ << ": the " << zTag_
              << " value \"" << value_ << "\" is not a number; its INSERT is left without Z\n";
    WriteHeld({});
    return;
  }
  const std::size_t first = value_.find_first_not_of(" \t");
  WriteHeld(std::string_view(value_).substr(first, value_.find_last_not_of(" \t") - first + 1));
}

void HeldInsert::WriteHeld(std::string_view z) {
  const std::string_view bytes = bytes_;
  if (z.empty()) {
    out_.Add(bytes);
  } else {
    const std::string elevation = dxf_.GroupText(30, z);
    std::size_t from = 0;
    for (const Place& place : places_) {
      out_.Add(bytes.substr(from, place.begin - from));
      out_.Add(elevation);
      from = place.end;
    }
    out_.Add(bytes.substr(from));
  }
  holding_ = found_ = false;
  bytes_.clear();
  places_.clear();
  additions_.clear();
  replacements_.clear();
  entities_ = 0;
}

// A stretch of the entities: from the entity that starts at or after begin to the one that
// starts at or after end, where an entity starts at a 0 group other than an ATTRIB (an INSERT
// is never parted from its ATTRIBs). The reader starts at the group code line at offset, with
// linesBefore lines before it.
struct EntityStretch {
  std::uint64_t offset = 0;
  std::int64_t linesBefore = 0;
  std::uint64_t begin = 0, end = 0;
  bool first = false;  // the entities' first group begins it, whatever that group is
};

// The stretch's entities with their elevations into out, what is said into warnings; the count
// of INSERTs without the tag.
int ElevateStretch(const std::string& path, const std::string& name, const Survey& survey,
                   std::string_view zTag, const EntityStretch& stretch, const DxfWriter& dxf,
                   EntityOutput& out, std::ostream& warnings) {
  GroupReader reader(path, name, stretch.offset, stretch.linesBefore);
  HeldInsert insert(zTag, name, dxf, out, warnings);
  bool started = stretch.first;
  reader.ForEach([&](const Group& group) {
    if (group.offset >= survey.entitiesEnd) return false;
    if (group.offset < survey.entitiesBegin) return true;
    const bool starts = group.code == 0 && group.value != "ATTRIB";
    if (starts && group.offset >= stretch.end) return false;
    if (!started) {
      if (!starts || group.offset < stretch.begin) return true;
      started = true;
    }
    if (starts) {
      if (insert.Holding()) insert.Release();
      if (group.value == "INSERT") insert.Start();
    }
    if (insert.Holding()) {
      insert.Take(group);
    } else {
      out.Add(group.raw);
    }
    return true;
  });
  if (insert.Holding()) insert.Release();
  return insert.WithoutTag();
}

// The stretches of stretchBytes from the file's start to the entities' end, each read from the
// first group code line of its share: the line after the n-th line feed of the file is one when
// n is even. The first stretch is read from the file's start, as one pass reads it.
std::vector<EntityStretch> PlanEntityStretches(const std::string& path, const Survey& survey,
                                               std::uint64_t stretchBytes, unsigned threads) {
  const std::uint64_t bytes = survey.entitiesEnd;
  const std::size_t shares = static_cast<std::size_t>((bytes + stretchBytes - 1) / stretchBytes);
  std::vector<FeedCount> feeds(shares);
  RunInParallel(shares, threads, [&](std::size_t index) {
    const std::uint64_t begin = index * stretchBytes;
    feeds[index] = CountLineFeeds(path, begin, std::min(bytes, begin + stretchBytes));
  });
  std::vector<EntityStretch> stretches(1);
  stretches[0].first = true;
  std::uint64_t feedsBefore = 0;
  for (std::size_t index = 0; index < shares; ++index) {
    const FeedCount& share = feeds[index];
    const std::size_t which = (feedsBefore + 1) % 2 == 0 ? 0 : 1;
    if (index > 0 && share.count > which) {
      EntityStretch& stretch = stretches.emplace_back();
      stretch.offset = share.first[which] + 1;
      stretch.linesBefore = static_cast<std::int64_t>(feedsBefore + 1 + which);
      stretch.begin = std::max(stretch.offset, survey.entitiesBegin);
    }
    feedsBefore += share.count;
  }
  for (std::size_t index = 0; index + 1 < stretches.size(); ++index) {
    stretches[index].end = stretches[index + 1].begin;
  }
  stretches.back().end = std::numeric_limits<std::uint64_t>::max();
  return stretches;
}

// A stretch rewritten, waiting for its turn.
struct Rewritten {
  std::string bytes;
  std::string warnings;
  int withoutTag = 0;
  std::exception_ptr failure;
  bool done = false;
};

// rewrite(index, into) for each index below count, on threads threads, a few stretches ahead
// of write(rewritten), which takes them in order on this thread: memory stays at a few
// stretches. The first failure, in order, is thrown on.
template <typename Rewrite, typename Write>
void RewriteInOrder(std::size_t count, unsigned threads, Rewrite&& rewrite, Write&& write) {
  std::vector<Rewritten> slots(threads + 1);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0, written = 0;
  bool stopping = false;
  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock,
                   [&] { return stopping || next >= count || next < written + slots.size(); });
      if (stopping || next >= count) return;
      const std::size_t index = next++;
      Rewritten& into = slots[index % slots.size()];
      lock.unlock();
      into.bytes.clear();
      try {
        rewrite(index, into);
      } catch (...) {
        into.failure = std::current_exception();
      }
      lock.lock();
      into.done = true;
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  // The workers stop and are joined however this ends, a failure to write included.
  struct Joiner {
    std::vector<std::thread>& pool;
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& stopping;
    ~Joiner() {
      {
        std::lock_guard lock(mutex);
        stopping = true;
      }
      changed.notify_all();
      for (std::thread& thread : pool) thread.join();
    }
  } joiner{pool, mutex, changed, stopping};
  for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work);
  for (; written < count;) {
    Rewritten& stretch = slots[written % slots.size()];
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return stretch.done; });
    }
    if (stretch.failure) std::rethrow_exception(stretch.failure);
    write(static_cast<const Rewritten&>(stretch));
    std::lock_guard lock(mutex);
    stretch.done = false;
    ++written;
    changed.notify_all();
  }
}

void WriteElevatedEntities(const std::string& path, const std::string& name, const Survey& survey,
                           std::string_view zTag, std::uint64_t stretchBytes, unsigned threads,
                           DxfWriter& dxf, std::ostream& warnings) {
  int withoutTag = 0;
  if (stretchBytes == 0 || threads < 2) {
    std::string bytes;
    EntityOutput out(&dxf, bytes);
    EntityStretch whole;
    whole.first = true;
    whole.end = std::numeric_limits<std::uint64_t>::max();
    withoutTag = ElevateStretch(path, name, survey, zTag, whole, dxf, out, warnings);
    out.Flush();
  } else {
    const std::vector<EntityStretch> stretches =
        PlanEntityStretches(path, survey, stretchBytes, threads);
    RewriteInOrder(
        stretches.size(), threads,
        [&](std::size_t index, Rewritten& into) {
          std::ostringstream said;
          into.bytes.reserve(stretchBytes + stretchBytes / 4);
          EntityOutput out(nullptr, into.bytes);
          into.withoutTag =
              ElevateStretch(path, name, survey, zTag, stretches[index], dxf, out, said);
          into.warnings = said.str();
        },
        [&](const Rewritten& stretch) {
          dxf.Bytes(stretch.bytes);
          warnings << stretch.warnings;
          withoutTag += stretch.withoutTag;
        });
  }
  if (withoutTag > 0) {
    warnings << "dxfcomplete: " << withoutTag << " INSERT"
             << (withoutTag == 1 ? " carries" : "s carry") << " no " << UpperAscii(zTag)
             << " attribute and " << (withoutTag == 1 ? "is" : "are") << " left without Z\n";
  }
}

}  // namespace

void WriteEntities(const std::string& path, const std::string& name, const Survey& survey,
                   std::string_view zTag, DxfWriter& dxf, std::ostream& warnings) {
  // Below a few stretches, threads cost more than they save.
  const std::uint64_t stretchBytes =
      survey.entitiesEnd - survey.entitiesBegin < 4 * kStretchBytes ? 0 : kStretchBytes;
  WriteEntities(path, name, survey, zTag, stretchBytes, kThreads, dxf, warnings);
}

void WriteEntities(const std::string& path, const std::string& name, const Survey& survey,
                   std::string_view zTag, std::uint64_t stretchBytes, unsigned threads,
                   DxfWriter& dxf, std::ostream& warnings) {
  dxf.Group(0, "SECTION");
  dxf.Group(2, "ENTITIES");
  if (zTag.empty()) {
    CopyBytes(path, survey.entitiesBegin, survey.entitiesEnd, dxf);
  } else {
    WriteElevatedEntities(path, name, survey, zTag, stretchBytes, threads, dxf, warnings);
  }
  if (survey.openSequenceLayer) {
    dxf.Group(0, "SEQEND");
    dxf.Group(8, *survey.openSequenceLayer);
  }
  dxf.Group(0, "ENDSEC");
  dxf.Group(0, "EOF");
}

}  // namespace dxfcomplete
