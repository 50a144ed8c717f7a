/*
 * Makes an item of the folder or file kind from a name.
 */
#include "fs/fs_items.h"

#include "items/item_lists.h"

namespace shellns {

LPITEMIDLIST MakeFsItem(std::string_view name, bool folder) {
  return MakeItem(folder ? kFsFolderItem : kFsFileItem, name);
}

}  // namespace shellns
