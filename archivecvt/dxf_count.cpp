// Group codes and values alternate line by line; only code 0 lines start entities.
#include "archivecvt/dxf_count.h"

namespace archivecvt {

namespace {

// Counts drawing entities in a DXF text that arrives in arbitrary pieces. Feed cuts the bytes into
// lines and keeps an unfinished one for the next piece; Line takes them in turn as code and value,
// so no line may be dropped or the pairing shifts. Finish handles a last line without a line end
// and closes the counter.
std::string_view Trimmed(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const std::size_t end = line.find_last_not_of(" \t\r");
  return line.substr(start, end - start + 1);
}

bool IsCounted(DxfCounter::Counted counted, std::string_view name) {
  if (counted == DxfCounter::Counted::kInserts) return name == "INSERT";
  return name != "ATTRIB" && name != "VERTEX" && name != "SEQEND";
}

}  // namespace

void DxfCounter::Line(std::string_view line) {
  line = Trimmed(line);
  if (isCode_) {
    // Only codes 0 and 2 matter; any other code is told apart from them and nothing more.
    code_ = line == "0" ? '0' : line == "2" ? '2' : ' ';
  } else if (code_ == '2' && !inEntities_ && line == "ENTITIES") {
    inEntities_ = true;
  } else if (code_ == '0' && inEntities_) {
    if (line == "ENDSEC") {
      done_ = true;
      return;
    }
    // After code 0, LINE adds one. A value "0" after code 8 is never taken for a code, because
    // isCode_ is false then.
    if (IsCounted(counted_, line)) ++count_;
  }
  isCode_ = !isCode_;
}

void DxfCounter::Feed(std::string_view bytes) {
  while (!done_ && !bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      partial_.append(bytes);
      return;
    }
    // A line whole within the piece is read in place; only a cut one is joined, as "LI" and "NE"
    // give LINE.
    if (partial_.empty()) {
      Line(bytes.substr(0, end));
    } else {
      partial_.append(bytes.substr(0, end));
      Line(partial_);
      partial_.clear();
    }
    bytes.remove_prefix(end + 1);
  }
}

long long DxfCounter::Finish() {
  if (!done_ && !partial_.empty()) Line(partial_);
  partial_.clear();
  // Later calls to Feed do nothing, and a second Finish gives the same count.
  done_ = true;
  return count_;
}

namespace {

long long CountAll(std::string_view dxf, DxfCounter::Counted counted) {
  DxfCounter counter(counted);
  counter.Feed(dxf);
  return counter.Finish();
}

}  // namespace

long long CountEntities(std::string_view dxf) {
  return CountAll(dxf, DxfCounter::Counted::kEntities);
}

long long CountInserts(std::string_view dxf) {
  return CountAll(dxf, DxfCounter::Counted::kInserts);
}

}  // namespace archivecvt
