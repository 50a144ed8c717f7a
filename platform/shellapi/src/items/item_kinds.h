// The first data byte of every item this namespace makes says which folder
// made it; the bytes after it belong to that folder.
#pragma once

#include "items/item_lists.h"
#include "shellapi/types.h"

namespace shellns {

enum ItemKind : BYTE {
  // On the desktop.
  kComputerItem = 0x01,   // no payload
  kDocumentsItem = 0x02,  // no payload; the user's Documents folder
  // Under Computer.
  kDriveItem = 0x03,  // payload: the drive letter, upper case
  // In any file-system folder (the desktop's own entries included).
  kFsFolderItem = 0x20,  // payload: the entry's name bytes, no terminator
  kFsFileItem = 0x21,    // payload: the entry's name bytes, no terminator
  // The virtual folders: on the desktop or under Computer, no payload.
  kTrashItem = 0x40,
  kPrintersItem = 0x41,
  kSettingsItem = 0x42,
  kRecentItem = 0x43,
  kFavoritesItem = 0x44,
  kNetworkItem = 0x45,
  // In the virtual folders; the payload is the entry's stable key.
  kTrashEntryItem = 0x50,     // payload: the entry's name in Trash/files
  kPrinterEntryItem = 0x51,   // payload: the destination's name, "/instance" for an instance
  kSettingsEntryItem = 0x52,  // payload: the desktop-file id
  kRecentEntryItem = 0x53,    // payload: the target's host path
  kFavoriteEntryItem = 0x54,  // payload: the target's host path
  kNetworkShareItem = 0x55,   // payload: the mount's host path
  // 0x56 to 0x7F: free for further virtual folders.
};

// The kind of a list's first item; 0 for an empty or nil list.
inline BYTE KindOf(LPCITEMIDLIST pidl) { return ItemSize(pidl) < 3 ? 0 : pidl->mkid.abID[0]; }

}  // namespace shellns
