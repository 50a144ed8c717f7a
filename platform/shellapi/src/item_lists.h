// Byte-level helpers for the item ID lists this namespace builds and reads.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "shellapi/types.h"

namespace shellns {

// Frees a list through the shell allocator.
struct ListFree {
  void operator()(ITEMIDLIST* pidl) const;
};
using OwnedList = std::unique_ptr<ITEMIDLIST, ListFree>;

// Bytes of a list without its terminator; 0 for nil.
std::size_t ListBytes(LPCITEMIDLIST pidl);
bool IsEmptyIdList(LPCITEMIDLIST pidl);
// The list after its first item (the terminator for a one-item list).
LPCITEMIDLIST RestOf(LPCITEMIDLIST pidl);
bool HasOneItem(LPCITEMIDLIST pidl);
// The first item's data bytes (after its size word).
std::string_view ItemData(LPCITEMIDLIST pidl);

// A new list from the allocator holding these item bytes and a terminator;
// nullptr when the allocator has no block.
LPITEMIDLIST AllocList(std::string_view item_bytes);
// A one-item list: the kind byte, then the payload. nullptr when the item
// would not fit its 16-bit size.
LPITEMIDLIST MakeItem(BYTE kind, std::string_view payload);
// The items of a, then those of b, as a new list.
LPITEMIDLIST ConcatLists(LPCITEMIDLIST a, LPCITEMIDLIST b);

// A private copy of the first item with its terminator, for handing one
// item of a longer list to a folder.
std::vector<BYTE> FirstItemCopy(LPCITEMIDLIST pidl);
inline LPCITEMIDLIST AsList(const std::vector<BYTE>& bytes) {
  return reinterpret_cast<LPCITEMIDLIST>(bytes.data());
}

}  // namespace shellns
