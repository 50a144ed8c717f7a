// The shell's entry points.
//
// Threads. The shell layer belongs to one thread, the host's: the thread
// that runs its windows and calls the control. Every call of the contract
// comes from it: these entry points, the kernel calls, every method of a
// folder, an enumerator or a context menu, menus and image lists, and the
// drive map. Nothing of it is locked.
// Any thread may use the shell allocator (SHGetMalloc's object and the live
// counts) and reference counts (AddRef, Release, ComObjectsAlive), so that
// a worker can free the lists and drop the references it was handed. A
// Release that drops the last reference runs the destructor on its thread:
// destructors touch only their own object and the allocator.
// Threads the layer starts for itself, today only the printer query, get
// their inputs copied and hand back plain data that the host's thread picks
// up: they call nothing above, make no item ID list and touch no tree node
// and no widget. Later workers (stat calls during a listing, change
// watchers) follow the same rule.
#pragma once

#include "shellapi/interfaces.h"
#include "shellapi/shellapi_api.h"

NESTORA_SHELLAPI_API_BEGIN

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
// Bytes of the chunks the shell allocator carves its small blocks from,
// mapped apart from the heap (taken from it under the address sanitizer).
std::size_t ShellMallocChunkBytes();

NESTORA_SHELLAPI_API_END
