// A seam for tests: a namespace that stands in for the real one behind the
// shell's entry points. The allocator stays the real one.
#pragma once

#include "shellapi/interfaces.h"
#include "shellapi/shellapi_api.h"

NESTORA_SHELLAPI_API_BEGIN

struct INamespaceProvider {
  virtual HRESULT GetDesktopFolder(IShellFolder** ppshf) = 0;
  virtual HRESULT GetSpecialFolderLocation(HWND hwnd, int csidl, LPITEMIDLIST* ppidl) = 0;
  virtual BOOL GetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath) = 0;
  // The freedesktop icon name of an item, normal or open; nullptr for none.
  // The text must outlive the call.
  virtual const char* GetIconName(LPCITEMIDLIST pidl, bool open) = 0;
  // The item's icon in the system image list, -1 for none; by default the
  // index of GetIconName's name.
  virtual int GetIconIndex(LPCITEMIDLIST pidl, bool open);

 protected:
  // Virtual so that providers build cleanly with -Wnon-virtual-dtor.
  virtual ~INamespaceProvider() = default;
};

// Installs a provider (not owned); nullptr brings back the real namespace.
void SHSetNamespaceProvider(INamespaceProvider* provider);

NESTORA_SHELLAPI_API_END
