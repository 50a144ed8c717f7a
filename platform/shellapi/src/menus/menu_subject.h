// What a folder says of the item a context menu is for. The folders fill it
// from what they know; the menus know nothing of item ID lists.
#pragma once

#include <cstdint>
#include <string>

#include "shellapi/types.h"

namespace shellns {

enum class SubjectKind {
  kFile,
  kFolder,
  kDrive,
  kComputer,
  kDesktop,
  kTrash,
  kTrashEntry,
  kRecentEntry,
  kFavoriteEntry,
  kPrinter,
  kSettingsEntry,
  kNetworkMount,
};

struct MenuSubject {
  SubjectKind kind = SubjectKind::kFile;
  std::string name;  // as the tree shows it
  // The host path: a file or folder; a drive's or mount's root; the target
  // of a recent item or bookmark; where a trashed entry lies now; the
  // desktop entry of a settings panel. Empty for Computer and printers.
  std::string path;
  bool is_folder = false;         // recent items and trash entries
  std::string key;                // a trash entry's name in Trash/files; a printer's name
  std::string trash_dir;          // a trash entry's Trash
  std::string original_path;      // a trash entry's
  std::int64_t deletion_time = 0; // a trash entry's, seconds since the epoch
  std::string location;           // a printer's
  std::string description;        // a printer's
  bool is_default = false;        // a printer's
};

// The subjects of the virtual items that several folders show.
HRESULT ComputerSubject(MenuSubject* subject);
HRESULT TrashSubject(MenuSubject* subject);

// A new context-menu object for the subject, one per request.
HRESULT CreateContextMenu(MenuSubject subject, REFIID riid, void** ppv);

}  // namespace shellns
