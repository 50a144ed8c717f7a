// The user's Documents folder on the desktop, where the XDG settings put it.
#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "desktop/folder_places.h"
#include "desktop/xdg_dirs.h"
#include "fs/fs_folder.h"
#include "items/item_kinds.h"
#include "virtual/special_items.h"

namespace shellns {
namespace {

// One folder in both spellings: host for file-system calls, windows for the parsing name.
// CreateFsFolder takes the two together.
struct Place {
  std::string host;
  std::string windows;
};

// Only an existing folder inside a drive is shown.
std::optional<Place> Locate() {
  Place place{XdgUserDir("DOCUMENTS"), {}};
  auto windows = WindowsPathOfFolder(place.host);
  if (!windows) return std::nullopt;
  place.windows = std::move(*windows);
  return place;
}

// Keeps no state: Present, ParsingName, Attributes and Bind each call Locate anew, so the folder
// can come or go between two calls and each must handle its absence.
class Documents final : public SpecialItem {
 public:
  BYTE Kind() const override { return kDocumentsItem; }
  bool Present() const override { return Locate().has_value(); }
  std::string Name() const override { return "Documents"; }
  std::string ParsingName() const override {
    auto place = Locate();
    return place ? place->windows : std::string();
  }
  SFGAOF Attributes() const override {
    SFGAOF attrs = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER |
                   SFGAO_CANLINK;
    auto place = Locate();
    // AT_EACCESS tests the effective user and group, as a real write would, where the default
    // tests the real ones. A folder that cannot be located or written keeps the other attributes
    // and loses only the drop target.
    if (place && faccessat(AT_FDCWD, place->host.c_str(), W_OK, AT_EACCESS) == 0) {
      attrs |= SFGAO_DROPTARGET;
    }
    return attrs;
  }
  const char* IconName(bool) const override { return "folder-documents"; }
  HRESULT Bind(ComPtr<NamespaceFolder>* folder) const override {
    auto place = Locate();
    if (!place) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    *folder = CreateFsFolder(std::move(place->host), std::move(place->windows));
    return S_OK;
  }
};

}  // namespace

const SpecialItem& DocumentsItem() {
  static const Documents item;
  return item;
}

}  // namespace shellns
