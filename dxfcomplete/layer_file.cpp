// The layer reference table: its lines read by the channels sheetcvt reads it by, its colours
// and linetypes translated by the built-in tables, so that a layer here looks as sheetcvt meant.
#include "dxfcomplete/layer_file.h"

#include "formats/builtin_tables.h"
#include "textio/error.h"
#include "textio/failure_detail.h"
#include "textio/files.h"

namespace dxfcomplete {
namespace {

constexpr int kChannel = 1;

// What a refused line lacks, in the terms of the file.
std::string Explained(const std::string& error) {
  if (error == textio::kIllegalFunctionCall) {
    return "a layer needs its number, key, name, colour, linetype, pen and description";
  }
  if (error == textio::kSubscriptOutOfRange) {
    return "the table holds at most " + std::to_string(formats::kLayerEntries) + " lines";
  }
  return error;
}

}  // namespace

LayerFile::LayerFile(const std::string& path, const std::string& name) : name_(name) {
  // The channels give the lines sheetcvt sees, whatever the line ends, Ctrl+Z and NUL.
  textio::FileChannels files;
  bool open = false;
  auto reading = [&](auto&& action) {
    try {
      return action();
    } catch (const textio::RuntimeError& error) {
      if (!open) textio::Fail("cannot read " + name_ + ": " + error.what());
      textio::Fail(name_ + " line " + std::to_string(files.LineNumber(kChannel)) + ": " +
                   Explained(error.what()));
    }
  };
  reading([&] { files.Open(path, textio::FileMode::kInput, kChannel); });
  open = true;
  while (!reading([&] { return files.AtEnd(kChannel); })) {
    reading([&] { layers_.AddLine(files.ReadLineView(kChannel)); });
  }
}

std::optional<LayerLook> LayerFile::Find(std::string_view layer) const {
  const std::optional<int> index = formats::FindLayerNamed(layers_, layer);
  if (!index) return std::nullopt;
  const formats::LayerEntry& entry = layers_.entries[static_cast<std::size_t>(*index)];
  auto fail = [&](const std::string& what) {
    textio::Fail(name_ + " line " + std::to_string(*index + 1) + ": " + what);
  };
  if (entry.colour < 0 || entry.colour >= static_cast<int>(formats::kColourMap.size())) {
    fail("the colour " + std::to_string(entry.colour) + " is not one of 0 to 15");
  }
  const formats::Linetype* linetype = formats::LinetypeOfLetter(entry.linetype[0]);
  if (linetype == nullptr)
    fail("the linetype " + textio::Printable(entry.linetype) + " is not one of A to I");
  LayerLook look;
  // A layer cannot take colour 0 (by block): the colours that map to it draw as 7.
  look.colour = formats::kColourMap[static_cast<std::size_t>(entry.colour)];
  if (look.colour == 0) look.colour = 7;
  look.linetype = linetype->name;
  return look;
}

}  // namespace dxfcomplete
