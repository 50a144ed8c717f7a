// Routines on item ID lists. Every list they return belongs to the caller,
// who frees it with FreePidl. Allocation failures raise std::bad_alloc.
#pragma once

#include <cstring>

#include "shellapi/interfaces.h"

// Lists longer than this are never walked further.
inline constexpr int kMaxPidlLevel = 200;

// The size word of the item at item (0 for the terminator). Read bytewise:
// items are packed and may lie at any address.
inline USHORT ItemSizeAt(const void* item) {
  USHORT cb;
  std::memcpy(&cb, item, sizeof cb);
  return cb;
}

// Length in bytes without the terminator; 0 for nil or the empty list.
UINT GetPidlLen(LPCITEMIDLIST pidl);
// Number of items, counted up to kMaxPidlLevel; 0 for nil or the empty list.
int GetPIDLLevel(LPCITEMIDLIST pidl);
// Frees the list when the shell allocator owns it (other lists are left
// alone) and sets the variable to nil in every case.
void FreePidl(LPITEMIDLIST& pidl);
// Puts a new copy of source in dest; a nil source leaves dest untouched.
void CopyPidl(LPCITEMIDLIST source, LPITEMIDLIST& dest);
// The parent's absolute list followed by the first item of relative. A parent
// without a bound folder contributes nothing; an empty (or nil) relative list
// gives a copy of the parent's list, or nil when it has none.
LPITEMIDLIST ConcatPidl(IShellFolder* parentFolder, LPCITEMIDLIST parentAbsolute,
                        LPCITEMIDLIST relative);
// True when the item at that level of list equals the first item of other,
// byte for byte; at the list's own level that is its terminator, which
// equals only an empty list. Nil lists and negative levels never match.
bool SameItemAtLevel(int level, LPCITEMIDLIST list, LPCITEMIDLIST other);
