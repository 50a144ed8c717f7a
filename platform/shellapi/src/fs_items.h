// Reading and making the items of file-system folders.
#pragma once

#include <cstring>
#include <string_view>

#include "item_kinds.h"
#include "shellapi/types.h"

namespace shellns {

// Whether bytes can name an entry of a folder: a name that could lead out of
// it ("..", "a/b") is never taken from an item.
inline bool IsEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Two memchr scans: find_first_of would run one per byte.
  return std::memchr(name.data(), '/', name.size()) == nullptr &&
         std::memchr(name.data(), '\0', name.size()) == nullptr;
}

// The name bytes of the first item, unchecked.
inline std::string_view RawFsItemName(LPCITEMIDLIST pidl) {
  return {reinterpret_cast<const char*>(pidl->mkid.abID + 1),
          static_cast<std::size_t>(pidl->mkid.cb - 3)};
}

// True when the list's first item was made by a file-system folder and
// names an entry.
inline bool IsFsItem(LPCITEMIDLIST pidl) {
  const BYTE kind = KindOf(pidl);
  return (kind == kFsFolderItem || kind == kFsFileItem) && IsEntryName(RawFsItemName(pidl));
}

// The name bytes of the first item; empty unless IsFsItem.
inline std::string_view FsItemName(LPCITEMIDLIST pidl) {
  return IsFsItem(pidl) ? RawFsItemName(pidl) : std::string_view{};
}

// The rest of the list after its first item; nullptr past the end.
inline LPCITEMIDLIST NextItem(LPCITEMIDLIST pidl) {
  if (pidl == nullptr || pidl->mkid.cb == 0) return nullptr;
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(pidl) + pidl->mkid.cb);
}

inline bool IsEmptyList(LPCITEMIDLIST pidl) { return pidl == nullptr || pidl->mkid.cb == 0; }

// True when the list has exactly one item.
inline bool IsSingleItem(LPCITEMIDLIST pidl) {
  return !IsEmptyList(pidl) && IsEmptyList(NextItem(pidl));
}

// A new one-item list from the shell allocator; nullptr when out of memory or
// when the name does not fit an item.
LPITEMIDLIST MakeFsItem(std::string_view name, bool folder);

// A copy of the list's first item as a one-item list from the allocator.
LPITEMIDLIST CloneFirstItem(LPCITEMIDLIST pidl);

// first followed by the items of rest, from the allocator; frees neither.
LPITEMIDLIST JoinItems(LPCITEMIDLIST first, LPCITEMIDLIST rest);

// Frees a list of the shell allocator.
void FreeItems(LPITEMIDLIST pidl);

}  // namespace shellns
