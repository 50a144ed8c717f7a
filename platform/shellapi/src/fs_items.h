// Reading and making the items of file-system folders (item_kinds.h).
#pragma once

#include <string_view>

#include "item_kinds.h"
#include "item_lists.h"
#include "shellapi/types.h"

namespace shellns {

// Whether bytes can name an entry of a folder: a name that could lead out of
// it ("..", "a/b") is never taken from an item.
inline bool IsEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// True when the list's first item was made by a file-system folder and
// names an entry.
bool IsFsItem(LPCITEMIDLIST pidl);

// The name bytes of the first item; empty unless IsFsItem.
std::string_view FsItemName(LPCITEMIDLIST pidl);

// A new one-item list from the shell allocator; nullptr when out of memory or
// when the name does not fit an item.
LPITEMIDLIST MakeFsItem(std::string_view name, bool folder);

}  // namespace shellns
