// The first data byte of every item this namespace makes says which folder
// made it; the bytes after it belong to that folder.
#pragma once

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
  // 0x40 to 0x7F: the virtual folders (Trash, Printers, Settings, ...).
};

// The kind of a list's first item; 0 for an empty or nil list.
inline BYTE KindOf(LPCITEMIDLIST pidl) {
  return (pidl == nullptr || pidl->mkid.cb < 3) ? 0 : pidl->mkid.abID[0];
}

}  // namespace shellns
