// The walk of SOURCE: every file in it, with what its folder gives a conversion (the nearest
// tables, the settings), in path order. Nothing in SOURCE is opened for writing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archivecvt/settings.h"
#include "archivecvt/source_kind.h"
#include "archivecvt/system_files.h"

namespace archivecvt {

// A table file of the archive: where it is, and its path as the manifest names it.
struct TableFile {
  std::string path;
  std::string shown;
};

// What a folder hands its files and its folders below.
struct FolderContext {
  std::optional<TableFile> layerTable;        // the nearest tnacadla.ndx, or --layers
  std::optional<TableFile> descriptionTable;  // the nearest DC_LAYER
  Settings settings;
  std::string settingsError;  // "PATH:LINE: reason" of the nearest bad archivecvt.ini
};

struct SourceFile {
  std::string relative;  // the bytes of its path below SOURCE
  std::string shown;     // relative as the manifest names it (EscapePath), made once
  std::string path;      // where to read it (a link's target inside SOURCE)
  Kind kind = Kind::kOther;
  std::string skipReason;  // set when the walk already knows it is not converted
  std::shared_ptr<const FolderContext> context;
};

// DEST's folder of archivecvt's own: a folder of SOURCE's top of that name is not mirrored.
inline constexpr char kWorkFolderName[] = ".archivecvt";

struct WalkRequest {
  std::string source;                            // the folder, resolved
  std::optional<textio::FileIdentity> leaveOut;  // DEST, when it lies inside SOURCE
  std::optional<TableFile> layersOption;
  Settings settings;  // the command line's
};

// Every file below request.source, sorted by its path as the manifest names it. A folder that
// cannot be read is an entry of its own with the reason as skipReason and kind kOther.
std::vector<SourceFile> WalkSource(const WalkRequest& request);

}  // namespace archivecvt
