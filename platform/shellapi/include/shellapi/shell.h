// The shell's entry points.
#pragma once

#include "shellapi/interfaces.h"

HRESULT SHGetMalloc(IMalloc** ppMalloc);
HRESULT SHGetDesktopFolder(IShellFolder** ppshf);
// A negative code when the folder has no place on this machine.
HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, LPITEMIDLIST* ppidl);
// Fills pszPath (MAX_PATH + 1 characters) with the item's path; FALSE and an
// empty buffer for items outside the file system and for longer paths. The
// desktop's path is its directory's, when that exists inside a drive.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath);
// With SHGFI_PIDL, pszPath is an absolute item ID list, else a path. With
// SHGFI_SYSICONINDEX, fills iIcon and returns the system image list (one
// list of icon names serves both sizes); otherwise 1 on success. Also fills
// SHGFI_DISPLAYNAME and SHGFI_ATTRIBUTES; 0 on failure.
DWORD_PTR SHGetFileInfoA(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFOA* psfi,
                         UINT cbFileInfo, UINT uFlags);

// Live blocks and bytes of the shell allocator: the leak check of the
// ownership rules.
std::size_t ShellMallocLiveBlocks();
std::size_t ShellMallocLiveBytes();
