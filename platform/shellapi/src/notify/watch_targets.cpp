#include "notify/watch_targets.h"

#include <cstring>

#include "com/utf_conversions.h"
#include "items/item_kinds.h"
#include "items/item_lists.h"
#include "items/shell_text.h"
#include "shellapi/host_paths.h"
#include "shellapi/interfaces.h"
#include "shellapi/shell.h"
#include "virtual/sources/bookmarks_source.h"
#include "virtual/sources/recent_source.h"
#include "virtual/sources/trash_source.h"
#include "winapi/com_ptr.h"

namespace shellns {
namespace {

bool SameList(LPCITEMIDLIST a, LPCITEMIDLIST b) {
  const std::size_t size = ListBytes(a);
  return ListBytes(b) == size && std::memcmp(a, b, size) == 0;
}

// Whether the list is the special folder's; with drive, whether it is one
// of its items that is a drive (the folder is Computer then).
bool IsSpecial(LPCITEMIDLIST pidl, int csidl, bool drive = false) {
  LPITEMIDLIST special = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &special))) return false;
  const OwnedList owned(special);
  if (!drive) return SameList(pidl, special);
  const std::size_t size = ListBytes(special);
  if (ListBytes(pidl) <= size || std::memcmp(pidl, special, size) != 0) return false;
  const auto* rest = reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(pidl) + size);
  return IsSingleItem(rest) && KindOf(rest) == kDriveItem;
}

// The host path of an item whose parsing name is a Windows path, however
// long; empty for other items.
std::string HostPathOf(LPCITEMIDLIST pidl) {
  if (IsEmptyList(pidl)) {
    // The desktop's path is its directory.
    char path[MAX_PATH + 1];
    return SHGetPathFromIDListA(pidl, path) ? WindowsPathToHost(path) : std::string();
  }
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop.Put()))) return {};
  STRRET name{};
  if (FAILED(desktop->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name))) return {};
  const std::string path = TakeStrRet(&name, pidl);
  const bool windows_path = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
  return windows_path ? WindowsPathToHost(path) : std::string();
}

}  // namespace

WatchTarget WatchTargetOf(LPCITEMIDLIST pidl) {
  WatchTarget target;
  if (IsSpecial(pidl, CSIDL_DRIVES) || IsSpecial(pidl, CSIDL_NETWORK)) {
    target.mounts = true;
  } else if (IsSpecial(pidl, CSIDL_RECENT)) {
    target.source_file = RecentFilePath();
  } else if (IsSpecial(pidl, CSIDL_FAVORITES)) {
    target.source_file = BookmarksFilePath();
  } else if (IsSpecial(pidl, CSIDL_BITBUCKET)) {
    // The Trash lists what its files folder holds, so that folder tells
    // its changes: a command that trashes, restores or deletes shows at
    // once.
    target.folder = HomeTrashDir() + "/files";
  } else {
    target.folder = HostPathOf(pidl);
    target.mounts = IsSpecial(pidl, CSIDL_DRIVES, true);
  }
  return target;
}

}  // namespace shellns
