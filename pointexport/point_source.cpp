// The points by markcvt's record rule (the formats library's ParsePointLine), so that a point
// exported here has the number, coordinates, description and key markcvt gives it.
#include "pointexport/point_source.h"

#include <optional>
#include <unordered_map>

#include "formats/description_table.h"
#include "formats/point_line.h"
#include "pointexport/text_encoding.h"
#include "textio/error.h"
#include "textio/files.h"
#include "textio/text_operations.h"

namespace pointexport {
namespace {

// Reads description tables and point files line by line and turns each usable record into a
// Feature with UTF-8 texts. PointSource parses a line, asks Descriptions for the layer of the
// record's key and refills one Feature that it hands out again and again. Descriptions must
// therefore outlive the source, which keeps only a reference. Each reader has its own
// FileChannels, so both can use the same channel number.
constexpr int kChannel = 1;

// The reasons a modern command gives for what the DOS programs called by their error names.
std::string Reason(const textio::RuntimeError& error) {
  // The errors are told apart by their message text; one not listed here passes through unchanged.
  const std::string_view message = error.what();
  if (message == textio::kIllegalFunctionCall) return "fewer than four commas in a point record";
  if (message == textio::kOverflow) return "point number outside -32768 to 32767";
  return std::string(message);
}

// Opens the file at path on kChannel; failing, a run-time error naming it as name.
void OpenInput(textio::FileChannels& files, const std::string& path, const std::string& name) {
  try {
    files.Open(path, textio::FileMode::kInput, kChannel);
  } catch (const textio::RuntimeError& error) {
    // Names the file as the user typed it, not the resolved path that was opened.
    textio::Fail("cannot read " + name + ": " + error.what());
  }
}

}  // namespace

struct Descriptions::Table {
  formats::DescriptionTable entries;
  // The transparent hash, with std::equal_to<>, lets find take a string_view without building a
  // string for each point.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  // Mutable because LayerOf is const yet fills it on a miss.
  mutable std::unordered_map<std::string, std::string, Hash, std::equal_to<>> layers;  // by code
};

Descriptions::Descriptions() : table_(std::make_unique<Table>()) {}
// Defaulted here, where Table is complete; unique_ptr cannot delete it from the header's forward
// declaration.
Descriptions::~Descriptions() = default;
Descriptions::Descriptions(Descriptions&&) noexcept = default;
Descriptions& Descriptions::operator=(Descriptions&&) noexcept = default;

Descriptions Descriptions::Load(const std::string& path, const std::string& name) {
  Descriptions descriptions;
  textio::FileChannels files;
  OpenInput(files, path, name);
  try {
    while (!files.AtEnd(kChannel))
      descriptions.table_->entries.AddLine(files.ReadLineView(kChannel));
  } catch (const textio::RuntimeError& error) {
    // A subscript error from the table means it is full; any other message is kept, after the
    // file's name and line.
    const std::string message = error.what();
    textio::Fail(name + ":" + std::to_string(files.LineNumber(kChannel)) + ": " +
                 (message == textio::kSubscriptOutOfRange ? "more than 260 codes" : message));
  }
  return descriptions;
}

const std::string& Descriptions::LayerOf(std::string_view code) const {
  const auto found = table_->layers.find(code);
  if (found != table_->layers.end()) return found->second;
  std::string layer;
  AppendUtf8(formats::ResolveLayerKey(table_->entries, code).name, layer);
  // The returned reference survives later insertions, since an unordered_map does not move its
  // elements when it rehashes.
  return table_->layers.emplace(std::string(code), std::move(layer)).first->second;
}

struct PointSource::Channels {
  textio::FileChannels files;
};

PointSource::PointSource(const std::string& path, const std::string& name,
                         const Descriptions& descriptions)
    : channels_(std::make_unique<Channels>()), name_(name), descriptions_(descriptions) {
  OpenInput(channels_->files, path, name);
}

PointSource::~PointSource() = default;

const Feature* PointSource::Next() {
  textio::FileChannels& files = channels_->files;
  try {
    while (!files.AtEnd(kChannel)) {
      const std::string_view line = files.ReadLineView(kChannel);
      std::optional<formats::PointRecord> record = formats::ParsePointLine(line);
      if (!record) {
        // A line without a record counts as skipped unless it is blank, so a title line adds to
        // the count.
        if (!textio::TrimBlanks(line).empty()) ++skipped_;
        continue;
      }
      feature_.line = files.LineNumber(kChannel);
      feature_.number = record->number;
      // The record's y is the northing: "12,512.25,208.5" gives north 512.25 and east 208.5.
      feature_.north = record->y;
      feature_.east = record->x;
      feature_.elevation = record->elevation;
      feature_.layer = descriptions_.LayerOf(record->key);
      // AppendUtf8 adds to its target, so the previous point's text has to be cleared first.
      feature_.description.clear();
      AppendUtf8(record->description, feature_.description);
      feature_.code.clear();
      AppendUtf8(record->key, feature_.code);
      return &feature_;
    }
  } catch (const textio::RuntimeError& error) {
    textio::Fail(name_ + ":" + std::to_string(files.LineNumber(kChannel)) + ": " + Reason(error));
  }
  return nullptr;
}

}  // namespace pointexport
