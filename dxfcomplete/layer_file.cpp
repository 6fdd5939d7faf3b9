// The layer reference table, read by sheetcvt's line rules: the colours and linetypes it gives
// are translated by sheetcvt's built-in tables, so that a layer here looks as sheetcvt meant.
#include "dxfcomplete/layer_file.h"

#include <cmath>

#include "dxfcomplete/names.h"
#include "sheetcvt/tables.h"
#include "textio/error.h"
#include "textio/files.h"
#include "textio/parse_number.h"

namespace dxfcomplete {
namespace {

constexpr int kSearchedEntries = 256;  // entries 1 to 256, as sheetcvt looks them up
constexpr int kChannel = 1;

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

}  // namespace

LayerFile::LayerFile(const std::string& path, const std::string& name) : name_(name) {
  // Read through the channels sheetcvt reads it by, so that CR ends, LF-only files, Ctrl+Z and
  // NUL give the lines sheetcvt sees.
  textio::FileChannels files;
  bool open = false;
  auto reading = [&](auto&& action) {
    try {
      return action();
    } catch (const textio::RuntimeError& error) {
      if (!open) textio::Fail("cannot read " + name_ + ": " + error.what());
      textio::Fail(name_ + " line " + std::to_string(files.LineNumber(kChannel)) + ": " +
                   error.what());
    }
  };
  reading([&] { files.Open(path, textio::FileMode::kInput, kChannel); });
  open = true;
  for (int line = 1; line <= kSearchedEntries + 1; ++line) {
    if (reading([&] { return files.AtEnd(kChannel); })) break;
    const std::string_view text = reading([&] { return files.ReadLineView(kChannel); });
    if (line == 1) continue;
    const std::vector<std::string_view> fields = Fields(text);
    if (fields.size() < 5) {
      textio::Fail(name_ + " line " + std::to_string(line) +
                   ": a layer needs its number, key, name, colour and linetype");
    }
    entries_.push_back(
        {std::string(fields[2]), std::string(fields[3]), std::string(fields[4]), line});
  }
}

std::optional<LayerLook> LayerFile::Find(std::string_view layer) const {
  const std::string wanted = UpperAscii(layer);
  for (const Entry& entry : entries_) {
    if (UpperAscii(entry.layer) != wanted) continue;
    auto fail = [&](const std::string& what) {
      textio::Fail(name_ + " line " + std::to_string(entry.line) + ": " + what);
    };
    const double colour = textio::ParseNumber(entry.colour);
    if (colour != std::floor(colour) || colour < 0 || colour >= sheetcvt::kColourMap.size()) {
      fail("the colour " + entry.colour + " is not one of 0 to 15");
    }
    const int letter = entry.linetype[0] - 'A';
    if (letter < 0 || letter >= static_cast<int>(sheetcvt::kLinetypeNames.size())) {
      fail("the linetype " + entry.linetype + " is not one of A to I");
    }
    LayerLook look;
    // A layer cannot take colour 0 (by block): the colours that map to it draw as 7.
    look.colour = sheetcvt::kColourMap[static_cast<std::size_t>(colour)];
    if (look.colour == 0) look.colour = 7;
    look.linetype = sheetcvt::kLinetypeNames[static_cast<std::size_t>(letter)];
    return look;
  }
  return std::nullopt;
}

}  // namespace dxfcomplete
