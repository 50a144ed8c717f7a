// Byte-level helpers for the item ID lists this namespace builds and reads
// (fs_items.h has the walking ones).
#pragma once

#include <memory>
#include <string_view>

#include "fs_items.h"
#include "shellapi/types.h"

namespace shellns {

// Frees a list through the shell allocator.
struct ListFree {
  void operator()(ITEMIDLIST* pidl) const { FreeItems(pidl); }
};
using OwnedList = std::unique_ptr<ITEMIDLIST, ListFree>;

// Bytes of a list without its terminator; 0 for nil.
std::size_t ListBytes(LPCITEMIDLIST pidl);
// The first item's data bytes (after its size word).
std::string_view ItemData(LPCITEMIDLIST pidl);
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
