// The shell's entry points, answered by the active namespace.
#include <algorithm>
#include <cstring>
#include <string>

#include "com/utf_conversions.h"
#include "items/item_lists.h"
#include "items/shell_text.h"
#include "namespaces.h"
#include "shellapi/image_list.h"
#include "shellapi/shell.h"
#include "winapi/com_ptr.h"

using shellns::ActiveNamespace;

HRESULT SHGetDesktopFolder(IShellFolder** ppshf) {
  if (ppshf == nullptr) return E_INVALIDARG;
  *ppshf = nullptr;
  return ActiveNamespace().GetDesktopFolder(ppshf);
}

HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, LPITEMIDLIST* ppidl) {
  if (ppidl == nullptr) return E_INVALIDARG;
  *ppidl = nullptr;
  return ActiveNamespace().GetSpecialFolderLocation(hwnd, csidl, ppidl);
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath) {
  if (pszPath == nullptr) return FALSE;
  pszPath[0] = '\0';
  if (pidl == nullptr) return FALSE;
  if (ActiveNamespace().GetPathFromIDList(pidl, pszPath)) return TRUE;
  pszPath[0] = '\0';
  return FALSE;
}

namespace {

// Copies text into a fixed buffer, cut to fit and always terminated.
template <std::size_t N>
void CopyText(char (&dst)[N], const std::string& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(dst, text.data(), n);
  dst[n] = '\0';
}

// The item's list: given as one, or parsed from a path.
HRESULT ItemList(LPCSTR pszPath, UINT uFlags, IShellFolder* desktop, shellns::OwnedList* owned,
                 LPCITEMIDLIST* pidl) {
  if (uFlags & SHGFI_PIDL) {
    *pidl = reinterpret_cast<LPCITEMIDLIST>(pszPath);
    return S_OK;
  }
  std::u16string wide = shellns::WideFromUtf8(pszPath);
  LPITEMIDLIST parsed = nullptr;
  HRESULT hr = desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &parsed, nullptr);
  if (FAILED(hr)) return hr;
  owned->reset(parsed);
  *pidl = parsed;
  return S_OK;
}

}  // namespace

DWORD_PTR SHGetFileInfoA(LPCSTR pszPath, DWORD, SHFILEINFOA* psfi, UINT cbFileInfo, UINT uFlags) {
  if (pszPath == nullptr || psfi == nullptr || cbFileInfo < sizeof(SHFILEINFOA)) return 0;
  INamespaceProvider& ns = ActiveNamespace();
  // An icon of a list needs no folder: the tree asks for one per item.
  ComPtr<IShellFolder> desktop;
  const bool needs_desktop =
      (uFlags & (SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES)) != 0 || (uFlags & SHGFI_PIDL) == 0;
  if (needs_desktop && FAILED(ns.GetDesktopFolder(desktop.Put()))) return 0;
  shellns::OwnedList owned;
  LPCITEMIDLIST pidl = nullptr;
  if (FAILED(ItemList(pszPath, uFlags, desktop.Get(), &owned, &pidl))) return 0;

  if (uFlags & SHGFI_DISPLAYNAME) {
    STRRET name{};
    const HRESULT hr = desktop->GetDisplayNameOf(pidl, SHGDN_NORMAL, &name);
    CopyText(psfi->szDisplayName, SUCCEEDED(hr) ? shellns::TakeStrRet(&name, pidl) : "");
  }
  if (uFlags & SHGFI_ATTRIBUTES) {
    SFGAOF attrs = 0xFFFFFFFF;
    LPCITEMIDLIST items[] = {pidl};
    psfi->dwAttributes = SUCCEEDED(desktop->GetAttributesOf(1, items, &attrs)) ? attrs : 0;
  }
  if (uFlags & SHGFI_SYSICONINDEX) {
    const int index = ns.GetIconIndex(pidl, (uFlags & SHGFI_OPENICON) != 0);
    if (index < 0) return 0;
    psfi->iIcon = index;
    // One list serves both sizes: icons are named, the view picks the size.
    return reinterpret_cast<DWORD_PTR>(SystemImageList());
  }
  return 1;
}
