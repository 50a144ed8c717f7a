// What on this machine tells the changes of a namespace item.
#pragma once

#include <string>

#include "shellapi/types.h"

namespace shellns {

struct WatchTarget {
  // A host folder whose entries are the item's: a file-system folder's own,
  // a drive's root, the Trash's files folder.
  std::string folder;
  // A file the item is read from (the recent list, the bookmarks), which
  // its writers replace whole.
  std::string source_file;
  // The mount table: Computer, the drives and Network list what is mounted.
  bool mounts = false;

  bool Empty() const { return folder.empty() && source_file.empty() && !mounts; }
};

// The target of an absolute list; empty for an item nothing tells about.
// A file-system folder's path comes from the item itself, so a folder
// deeper than MAX_PATH has one too.
WatchTarget WatchTargetOf(LPCITEMIDLIST pidl);

}  // namespace shellns
