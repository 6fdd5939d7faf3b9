// Links are followed only to files inside SOURCE (never to folders: no loops, and no way out of
// the archive); DEST is left out where it lies inside SOURCE.
#include "archivecvt/walk.h"

#include <algorithm>

#include "archivecvt/manifest.h"

namespace archivecvt {

namespace {

// Turns a folder tree into a flat list of entries, depth first, each entry with the context its
// folder gives it. Walk lists a folder, has Context derive that folder's context from the one
// above, then passes it to the entries it adds and to its calls for the folders below. Files that
// will not be converted still get an entry, with a reason. The request is held by reference, so it
// must outlive the walker.
struct Walker {
  const WalkRequest& request;
  std::vector<SourceFile> files;

  std::string Join(const std::string& relative, const std::string& name) const {
    return relative.empty() ? name : relative + "/" + name;
  }

  // The table of that kind among names: the exact spelling first, else the first that matches
  // whatever the case, as the programs find their tables.
  std::optional<std::string> Table(const std::vector<std::string>& names, Kind kind,
                                   const char* exact) const {
    if (std::find(names.begin(), names.end(), exact) != names.end()) return exact;
    // Walk sorts names beforehand, so which of several spellings wins does not depend on the
    // listing's order.
    for (const std::string& name : names) {
      if (KindOfName(name) == kind) return name;
    }
    return std::nullopt;
  }

  std::shared_ptr<const FolderContext> Context(const std::string& folder,
                                               const std::string& relative,
                                               const std::vector<std::string>& names,
                                               const FolderContext& above) const {
    // Starting from a copy of the context above lets a folder without tables of its own inherit
    // them, while its changes never reach its siblings.
    auto context = std::make_shared<FolderContext>(above);
    // With a layers option, the table WalkSource put in the top context is inherited all the way
    // down.
    if (auto name = Table(names, Kind::kLayerTable, "tnacadla.ndx");
        name && !request.layersOption) {
      context->layerTable = TableFile{folder + "/" + *name, EscapePath(Join(relative, *name))};
    }
    if (auto name = Table(names, Kind::kDescriptionTable, "DC_LAYER")) {
      context->descriptionTable =
          TableFile{folder + "/" + *name, EscapePath(Join(relative, *name))};
    }
    // Once a settings file has failed, those in the folders below it are not read, and they
    // inherit its error.
    if (auto name = Table(names, Kind::kSettings, "archivecvt.ini");
        name && above.settingsError.empty()) {
      const std::string shown = EscapePath(Join(relative, *name));
      try {
        const std::string refused =
            ApplySettingsFile(context->settings, ReadStart(folder + "/" + *name, 1 << 16));
        if (!refused.empty()) context->settingsError = shown + ":" + refused;
      } catch (const Error& error) {
        context->settingsError = error.what();
      }
    }
    return context;
  }

  void Add(const std::string& relative, const std::string& path, std::string skipReason,
           const std::shared_ptr<const FolderContext>& context) {
    // With no slash, rfind gives npos and adding 1 wraps to 0, so a name at the top is taken
    // whole.
    const std::string name = relative.substr(relative.rfind('/') + 1);
    files.push_back(
        {relative, EscapePath(relative), path, KindOfName(name), std::move(skipReason), context});
  }

  void AddLink(const std::string& relative, const std::string& path,
               const std::shared_ptr<const FolderContext>& context) {
    const auto target = ResolvePath(path);
    const auto status = target ? Inspect(*target, false) : std::nullopt;
    if (!target || !status) return Add(relative, path, "a link that leads nowhere", context);
    // The added slash keeps out siblings: for source /a/src, the target /a/src2/x differs at the
    // seventh character.
    if (target->compare(0, request.source.size() + 1, request.source + "/") != 0) {
      return Add(relative, path, "a link that leads out of SOURCE, not followed", context);
    }
    if (status->type != EntryType::kFile) {
      return Add(relative, path, "a link to a folder or a special file, not followed", context);
    }
    // The entry keeps the link's own name, which also decides its kind; only the reading path is
    // the target's.
    Add(relative, *target, {}, context);
  }

  void Walk(const std::string& folder, const std::string& relative, const FolderContext& above) {
    std::vector<std::string> names;
    try {
      names = ListFolder(folder);
    } catch (const Error& error) {
      // This entry has a null context, so skipReason must be checked before context is used.
      files.push_back(
          {relative, EscapePath(relative), folder, Kind::kOther, error.what(), nullptr});
      return;
    }
    std::sort(names.begin(), names.end());
    const auto context = Context(folder, relative, names, above);
    for (const std::string& name : names) {
      const std::string path = folder + "/" + name;
      const std::string below = Join(relative, name);
      const auto status = Inspect(path, false);
      if (!status) continue;  // gone since the listing
      if (status->type == EntryType::kFolder) {
        // Compared by identity, so the spelling of DEST's path does not matter.
        if (request.leaveOut && status->identity == *request.leaveOut) continue;
        if (relative.empty() && name == kWorkFolderName) {
          Add(below, path, "a folder of the name archivecvt keeps for its work in DEST", context);
          continue;
        }
        Walk(path, below, *context);
      } else if (status->type == EntryType::kLink) {
        AddLink(below, path, context);
      } else if (status->type == EntryType::kFile) {
        Add(below, path, {}, context);
      } else {
        Add(below, path, "not a regular file", context);
      }
    }
  }
};

}  // namespace

std::vector<SourceFile> WalkSource(const WalkRequest& request) {
  FolderContext top;
  top.layerTable = request.layersOption;
  top.settings = request.settings;
  Walker walker{request, {}};
  walker.Walk(request.source, "", top);
  // The walk's order is not path order: it visits A/B before A.TXT, but "." sorts before "/".
  std::sort(walker.files.begin(), walker.files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.shown < b.shown; });
  return walker.files;
}

}  // namespace archivecvt
