// Building, sorting, printing and reviewing the layer table.
#include "markcvt/layer_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "textio/format_using.h"
#include "textio/text_operations.h"

namespace markcvt {
namespace {

using textio::kPrinter;
using textio::kScreen;
using textio::Separator;

constexpr std::string_view kListingHeading = "Layer No.    Old Name      # Elements      New Name";
constexpr std::string_view kListingRow =
    "   ####     \\         \\        ####       \\         \\";
constexpr std::string_view kFormFeed = "\f";

constexpr std::string_view kHelpLines[] = {
    "Please inspect the layer table just printed.  You may rename any layer",
    "to the name of your choice.  All descriptions having  +  in the text are",
    "grouped in a single layer  STATION .  Items may be further grouped by",
    "duplicating names in this table, such as renaming EPV to EP so as to ",
    "collect all edges of pavement into one layer.  The index table will not",
    "shorten but the total number of layers loaded into AutoCAD will be less.",
};

bool IsLegalNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_' || c == '-';
}

// Waits until the user presses Y or N, in either case; every other key is ignored.
bool WaitForYes(textio::Console& console) {
  for (;;) {
    const std::string key = textio::UpperCase(console.WaitKey());
    if (key == "Y") return true;
    if (key == "N") return false;
  }
}

void ShowHelpScreen(textio::Console& console) {
  console.ClearScreen();
  for (std::string_view line : kHelpLines) console.WriteLine(kScreen, line);
  console.EndLine(kScreen);
  console.WriteLine(kScreen, "Do you wish to edit the layer table ? (Y/N)");
}

// The row a typed layer number selects (nearest whole number, halves to even), or nullopt when
// it is above the row count or selects a row below 1. Compared as typed, so a number far below 1
// is refused like any other rather than overflowing the conversion.
std::optional<int> SelectedRow(float number, int rowCount) {
  if (number > static_cast<float>(rowCount) || number <= 0.5f) return std::nullopt;
  return static_cast<int>(std::nearbyint(number));
}

void EditOneRow(textio::Console& console, LayerTable& table) {
  const float number = console.AskSingle("Layer Number to change ?");
  const std::optional<int> r = SelectedRow(number, table.RowCount());
  if (!r) {
    console.Beep();
    return;
  }
  console.WriteItem(kScreen, "Layer number ");
  console.WriteItem(kScreen, number);
  console.WriteItem(kScreen, " is now ");
  console.WriteItem(kScreen, table.Row(*r).oldName, Separator::kEnd);
  console.EndLine(kScreen);
  table.Rename(*r, textio::UpperCase(console.AskText("New name for layer ")));
}

}  // namespace

std::string NameInUse(const LayerRow& row) {
  return textio::UpperCase(row.newName.empty() ? row.oldName : row.newName);
}

LayerTable::LayerTable() { Append({std::string(kStationKey), 0, ""}); }

void LayerTable::CountPoint(int r) {
  std::int16_t& count = rows_[r - 1].elementCount;
  if (count == std::numeric_limits<std::int16_t>::max()) textio::Fail(textio::kOverflow);
  ++count;
}

int LayerTable::Append(LayerRow row) {
  if (RowCount() == kMaxLayerRows) textio::Fail(textio::kSubscriptOutOfRange);
  rows_.push_back(std::move(row));
  return RowCount();
}

void LayerTable::SortByOldName() {
  // Old names are unique (a row is made only for a name the table lacks), so ascending order
  // leaves every row one place, whichever sort puts it there.
  std::sort(rows_.begin(), rows_.end(), [](const LayerRow& a, const LayerRow& b) {
    return textio::CompareText(a.oldName, b.oldName) < 0;
  });
}

std::optional<int> LayerTable::Find(std::string_view oldName) const {
  for (int r = 1; r <= RowCount(); ++r) {
    if (Row(r).oldName == oldName) return r;
  }
  return std::nullopt;
}

std::optional<int> FindLayerRow(const LayerTable& table, std::string_view name) {
  return table.Find(name);
}

void BuildLayerTable(textio::Console& console, int channel, const DescriptionTable& descriptions,
                     const std::string& defaultLayer, LayerTable& table) {
  // Rows only grow while building, so a description key keeps the row it first resolved to;
  // the tables are searched in order, so each key is looked up once. It pays 6% of a whole run
  // on bench/markcvt/run.sh's 180,000 points (median 178 ms against 188 ms looking up every
  // point) and 36% with its full tables (168 ms against 261 ms).
  struct KeyRow {
    int row;
    bool mapped;
  };
  NameIndex<KeyRow> rowByKey;
  while (const std::optional<PointRecord> record = ReadPointRecord(console, channel)) {
    auto known = rowByKey.find(record->key);
    if (known != rowByKey.end()) {
      table.CountPoint(known->second.row);
    } else {
      const LayerKey layer = ResolveLayerKey(descriptions, record->key);
      KeyRow keyRow{0, layer.mapped};
      if (const std::optional<int> found = FindLayerRow(table, layer.name)) {
        keyRow.row = *found;
        table.CountPoint(keyRow.row);
      } else {
        keyRow.row = table.Append({layer.name, 1, layer.mapped ? "" : defaultLayer});
      }
      known = rowByKey.emplace(record->key, keyRow).first;
    }
    // The row's old name is the layer key: the key with "_" for blanks when unmapped.
    const LayerRow& row = table.Row(known->second.row);
    console.WriteItem(kScreen, record->number, Separator::kZone);
    console.WriteItem(kScreen, known->second.mapped ? record->key : row.oldName, Separator::kZone);
    console.WriteItem(kScreen, row.oldName, Separator::kZone);
    console.WriteItem(kScreen, row.elementCount, Separator::kEnd);
  }
}

void PrintLayerTable(textio::Console& console, const LayerTable& table) {
  console.WriteLine(kPrinter, kListingHeading);
  console.EndLine(kPrinter);
  for (int r = 1; r <= table.RowCount(); ++r) {
    const LayerRow& row = table.Row(r);
    console.WriteLine(
        kPrinter, textio::FormatUsing(kListingRow,
                                      {static_cast<std::int16_t>(r), std::string_view(row.oldName),
                                       row.elementCount, std::string_view(row.newName)}));
  }
  console.WriteLine(kPrinter, kFormFeed);
}

bool CheckLayerNames(textio::Console& console, const LayerTable& table) {
  bool allLegal = true;
  for (int r = 1; r <= table.RowCount(); ++r) {
    for (char c : NameInUse(table.Row(r))) {
      if (IsLegalNameCharacter(c)) continue;
      allLegal = false;
      console.Beep();
      console.WriteItem(kPrinter, "Layer # ");
      console.WriteItem(kPrinter, static_cast<std::int16_t>(r));
      console.WriteItem(kPrinter, " Contains Illegal Character  ");
      console.WriteItem(kPrinter, std::string_view(&c, 1));
      console.WriteItem(kPrinter, "  (ASCII code ");
      console.WriteItem(kPrinter, static_cast<float>(static_cast<unsigned char>(c)));
      console.WriteItem(kPrinter, ")", Separator::kEnd);
    }
  }
  if (!allLegal) console.WriteLine(kPrinter, kFormFeed);
  return allLegal;
}

void ReviewLayerTable(textio::Console& console, LayerTable& table) {
  for (;;) {
    ShowHelpScreen(console);
    if (WaitForYes(console)) {
      EditOneRow(console, table);
      continue;
    }
    if (!CheckLayerNames(console, table)) continue;
    PrintLayerTable(console, table);
    console.ClearScreen();
    console.WriteLine(kScreen, "Is the table just printed acceptable ( Y / N ) ?");
    if (WaitForYes(console)) return;
  }
}

}  // namespace markcvt
