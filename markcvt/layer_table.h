// The layer table of markcvt: one row per layer key of the point file, with its point count and
// the new name the user may give it; built, sorted, printed and reviewed before any output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markcvt/point_file.h"
#include "textio/console.h"

namespace markcvt {

inline constexpr int kMaxLayerRows = 260;

struct LayerRow {
  std::string oldName;  // a layer key, unique in the table
  std::int16_t elementCount = 0;
  std::string newName;  // empty: the old name stays in use
};

// The name the row's points get: the new name when there is one, else the old, in capitals.
std::string NameInUse(const LayerRow& row);

// Rows numbered from 1; starts with the single row "STATION".
class LayerTable {
 public:
  LayerTable();
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const LayerRow& Row(int r) const { return rows_[r - 1]; }
  void Rename(int r, std::string newName) { rows_[r - 1].newName = std::move(newName); }
  // Adds one point to the row; past 32767 points "Overflow".
  void CountPoint(int r);
  // The new row's number; a 261st row is "Subscript out of range". The old name must not be in
  // the table yet.
  int Append(LayerRow row);
  // Moves whole rows into ascending order of old name, bytes compared unsigned, a name before
  // the longer names it begins.
  void SortByOldName();
  std::optional<int> Find(std::string_view oldName) const;

 private:
  std::vector<LayerRow> rows_;
};

// The first row whose old name equals the name, or nullopt.
std::optional<int> FindLayerRow(const LayerTable& table, std::string_view name);

// The building pass over the point file open on the channel: every record counted on the row of
// its layer key (made when new, preset to the default layer when unmapped), one screen line each.
void BuildLayerTable(textio::Console& console, int channel, const DescriptionTable& descriptions,
                     const std::string& defaultLayer, LayerTable& table);

// The listing on the printer, ended by a form feed.
void PrintLayerTable(textio::Console& console, const LayerTable& table);

// Prints a line for every illegal character of every name in use and a form feed after them;
// true when there was none.
bool CheckLayerNames(textio::Console& console, const LayerTable& table);

// The help screen, edit step, name check and second listing, until the user accepts the table.
void ReviewLayerTable(textio::Console& console, LayerTable& table);

}  // namespace markcvt
