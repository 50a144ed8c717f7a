// The namespace over this machine behind the shell's entry points.
#include <cstring>

#include "desktop/folder_places.h"
#include "items/item_lists.h"
#include "items/shell_text.h"
#include "namespaces.h"
#include "special_folders.h"
#include "virtual/desktop_folder.h"
#include "virtual/virtual_folder.h"

namespace shellns {
namespace {

bool CopyPath(const std::string& path, LPSTR out) {
  // Windows paths only, and only what fits the caller's MAX_PATH + 1.
  const bool windows_path = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
  if (!windows_path || path.size() > MAX_PATH) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

class RealNamespaceProvider final : public INamespaceProvider {
 public:
  HRESULT GetDesktopFolder(IShellFolder** ppshf) override {
    *ppshf = CreateDesktopFolder().Detach();
    return S_OK;
  }

  HRESULT GetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* ppidl) override {
    return LocateSpecialFolder(csidl, ppidl);
  }

  BOOL GetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath) override {
    // The desktop's path is its directory, as for parsing.
    if (IsEmptyList(pidl)) {
      auto path = DesktopDirectoryPath();
      return path && CopyPath(*path, pszPath);
    }
    // An item has a path when its parsing name is one: file-system items,
    // and the virtual items that stand for a place in the file system
    // (links, trashed entries, mounted shares).
    ComPtr<NamespaceFolder> desktop = CreateDesktopFolder();
    STRRET name{};
    if (FAILED(desktop->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name))) return FALSE;
    return CopyPath(TakeStrRet(&name, pidl), pszPath);
  }

  const char* GetIconName(LPCITEMIDLIST pidl, bool open) override {
    return DesktopListIcon(pidl, open).name;
  }
  int GetIconIndex(LPCITEMIDLIST pidl, bool open) override {
    return DesktopListIcon(pidl, open).index;
  }
};

}  // namespace

INamespaceProvider& RealNamespace() {
  static RealNamespaceProvider real;
  return real;
}

}  // namespace shellns
