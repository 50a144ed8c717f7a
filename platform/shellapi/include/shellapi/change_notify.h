// Change notification: a window registers for items and is told, by a
// message posted on its thread through the window services, when what
// they hold changes.
//
// The message a registration names arrives with wParam the registration's
// identifier and lParam the SHCNE_ kinds seen since the last one. Changes
// are gathered per registration: a burst of changes in one folder arrives
// as one message shortly after it ends. What tells an item's changes:
// - a file-system folder: its entries (with fRecursive, those of every
//   folder below it too, folders made later included, as far as the
//   system's limit of watches allows);
// - Computer, a drive and Network: the mount table, told as SHCNE_DRIVEADD
//   and SHCNE_DRIVEREMOVED, or SHCNE_UPDATEDIR when only what is mounted
//   at the same places changed (a drive is its root folder too);
// - Recent and Favorites: the file they are read from, told as
//   SHCNE_UPDATEDIR when it is written or replaced (or its folder comes);
// - the Trash: its files folder.
// Other items register but are told nothing. A watched folder that is
// deleted or moved away is told once (SHCNE_RMDIR, SHCNE_RENAMEFOLDER) and
// its registration then stays silent until it is deregistered. A folder
// whose host path is PATH_MAX bytes or longer cannot be watched: its
// registration is refused. When the system's limit of watches is reached,
// the shell says so once on standard error and refuses the registrations
// it cannot follow.
// Register and deregister on the host's thread.
#pragma once

#include <cstddef>

#include "shellapi/types.h"
#include "shellapi/shellapi_api.h"

NESTORA_SHELLAPI_API_BEGIN

constexpr LONG SHCNE_RENAMEITEM = 0x00000001;
constexpr LONG SHCNE_CREATE = 0x00000002;
constexpr LONG SHCNE_DELETE = 0x00000004;
constexpr LONG SHCNE_MKDIR = 0x00000008;
constexpr LONG SHCNE_RMDIR = 0x00000010;
constexpr LONG SHCNE_DRIVEREMOVED = 0x00000080;
constexpr LONG SHCNE_DRIVEADD = 0x00000100;
constexpr LONG SHCNE_ATTRIBUTES = 0x00000800;
constexpr LONG SHCNE_UPDATEDIR = 0x00001000;
constexpr LONG SHCNE_UPDATEITEM = 0x00002000;
constexpr LONG SHCNE_RENAMEFOLDER = 0x00020000;
constexpr LONG SHCNE_ALLEVENTS = 0x7FFFFFFF;

// Sources: the file system's own changes and the shell's.
constexpr int SHCNRF_InterruptLevel = 0x0001;
constexpr int SHCNRF_ShellLevel = 0x0002;

struct SHChangeNotifyEntry {
  PCIDLIST_ABSOLUTE pidl;
  BOOL fRecursive;
};

// One entry is followed. 0 when nothing can be followed: no window
// services, no window, a folder that cannot be watched, or no watch left.
ULONG SHChangeNotifyRegister(HWND hwnd, int fSources, LONG fEvents, UINT wMsg, int cEntries,
                             const SHChangeNotifyEntry* pshcne);
// FALSE for an identifier that is not registered.
BOOL SHChangeNotifyDeregister(ULONG ulID);

// Registrations and inotify watches held now: the leak check of watching.
std::size_t ChangeNotifyRegistrationsAlive();
std::size_t ChangeNotifyWatchesAlive();

NESTORA_SHELLAPI_API_END
