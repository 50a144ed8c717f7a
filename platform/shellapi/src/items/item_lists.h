// Walking, building and freeing the item ID lists this namespace hands out
// and reads.
#pragma once

#include <memory>
#include <string_view>

#include "shellapi/types.h"

namespace shellns {

// The first item's size word: its bytes, the word's own two included; 0 for
// nil and for the terminator. Every other reader of the word goes through it.
inline std::size_t ItemSize(LPCITEMIDLIST pidl) { return pidl == nullptr ? 0 : pidl->mkid.cb; }

// The rest of the list after its first item; nullptr past the end.
inline LPCITEMIDLIST NextItem(LPCITEMIDLIST pidl) {
  const std::size_t size = ItemSize(pidl);
  if (size == 0) return nullptr;
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(pidl) + size);
}

inline bool IsEmptyList(LPCITEMIDLIST pidl) { return ItemSize(pidl) == 0; }

// True when the list has exactly one item.
inline bool IsSingleItem(LPCITEMIDLIST pidl) {
  return !IsEmptyList(pidl) && IsEmptyList(NextItem(pidl));
}

// A copy of the list's first item as a one-item list from the allocator.
LPITEMIDLIST CloneFirstItem(LPCITEMIDLIST pidl);

// first followed by the items of rest, from the allocator; frees neither.
LPITEMIDLIST JoinItems(LPCITEMIDLIST first, LPCITEMIDLIST rest);

// Frees a list of the shell allocator.
void FreeItems(LPITEMIDLIST pidl);

// Frees a list through the shell allocator.
struct ListFree {
  void operator()(ITEMIDLIST* pidl) const { FreeItems(pidl); }
};
using OwnedList = std::unique_ptr<ITEMIDLIST, ListFree>;

// Bytes of a list without its terminator; 0 for nil.
std::size_t ListBytes(LPCITEMIDLIST pidl);
// The first item's data bytes (after its size word).
std::string_view ItemData(LPCITEMIDLIST pidl);
// The first item's bytes after its kind byte; empty for an item without any.
inline std::string_view ItemPayload(LPCITEMIDLIST pidl) {
  const std::size_t size = ItemSize(pidl);
  if (size <= 3) return {};
  return {reinterpret_cast<const char*>(pidl->mkid.abID + 1), size - 3};
}
// The last item of a non-empty list.
LPCITEMIDLIST LastItem(LPCITEMIDLIST pidl);

// A block of the allocator for a list of that many bytes, its terminator
// already written after them; nullptr when the allocator has none.
BYTE* AllocTerminated(std::size_t bytes);
// A new list from the allocator holding these item bytes and a terminator;
// nullptr when the allocator has no block.
LPITEMIDLIST AllocList(std::string_view item_bytes);
// A one-item list: the kind byte, then the payload. nullptr when the item
// would not fit its 16-bit size.
LPITEMIDLIST MakeItem(BYTE kind, std::string_view payload);
// A copy of the list up to (not including) the item at `end`.
LPITEMIDLIST CopyListPrefix(LPCITEMIDLIST pidl, LPCITEMIDLIST end);

}  // namespace shellns
