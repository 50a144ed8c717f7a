/*
 * Walks, copies, joins and compares item ID lists as packed bytes. An item starts with a two-byte
 * size that counts itself, and a size of zero ends the list. New lists come out of Allocate, so
 * FreePidl and TPidlFree can give them back to the same shell allocator.
 */
#include "shell/item_id_list.h"

#include <cstring>
#include <new>

#include "shell/owned_pidl.h"
#include "shell/shell_allocator.h"

namespace {

const BYTE* Bytes(LPCITEMIDLIST pidl) { return reinterpret_cast<const BYTE*>(pidl); }

BYTE* Allocate(std::size_t n) {
  IMalloc& malloc = ActiveShellAllocator();
  void* block = malloc.Alloc(n);
  if (block == nullptr) throw std::bad_alloc();
  // A block shorter than requested would be overrun by the copies that follow. It is given back
  // before the throw.
  if (malloc.GetSize(block) < n) {
    malloc.Free(block);
    throw std::bad_alloc();
  }
  return static_cast<BYTE*>(block);
}

}  // namespace

UINT GetPidlLen(LPCITEMIDLIST pidl) {
  if (pidl == nullptr) return 0;
  UINT len = 0;
  for (const BYTE* p = Bytes(pidl); USHORT cb = ItemSizeAt(p); p += cb) len += cb;
  return len;
}

int GetPIDLLevel(LPCITEMIDLIST pidl) {
  if (pidl == nullptr) return 0;
  int level = 0;
  for (const BYTE* p = Bytes(pidl); level < kMaxPidlLevel; ++level) {
    const USHORT cb = ItemSizeAt(p);
    if (cb == 0) break;
    p += cb;
  }
  return level;
}

void FreePidl(LPITEMIDLIST& pidl) {
  if (pidl != nullptr) {
    IMalloc& malloc = ActiveShellAllocator();
    if (malloc.DidAlloc(pidl) > 0) malloc.Free(pidl);
  }
  pidl = nullptr;
}

void CopyPidl(LPCITEMIDLIST source, LPITEMIDLIST& dest) {
  if (source == nullptr) return;
  // GetPidlLen leaves out the terminator: items of 20 and 14 bytes give 34, so 36 are copied.
  const std::size_t n = GetPidlLen(source) + 2;
  BYTE* copy = Allocate(n);
  std::memcpy(copy, source, n);
  dest = reinterpret_cast<LPITEMIDLIST>(copy);
}

LPITEMIDLIST ConcatPidl(IShellFolder* parentFolder, LPCITEMIDLIST parentAbsolute,
                        LPCITEMIDLIST relative) {
  const std::size_t n = relative == nullptr ? 0 : ItemSizeAt(Bytes(relative));
  if (n == 0) {
    LPITEMIDLIST copy = nullptr;
    CopyPidl(parentAbsolute, copy);
    return copy;
  }
  const std::size_t m = parentFolder != nullptr ? GetPidlLen(parentAbsolute) : 0;
  BYTE* result = Allocate(m + n + 2);
  if (m != 0) std::memcpy(result, parentAbsolute, m);
  std::memcpy(result + m, relative, n);
  result[m + n] = 0;
  result[m + n + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(result);
}

bool SameItemAtLevel(int level, LPCITEMIDLIST list, LPCITEMIDLIST other) {
  if (list == nullptr || other == nullptr || level < 0) return false;
  // A level equal to the item count passes and leads to the terminator; a higher one would walk
  // beyond it.
  if (level > 0 && GetPIDLLevel(list) < level) return false;
  const BYTE* p = Bytes(list);
  for (int i = 0; i < level; ++i) p += ItemSizeAt(p);
  const BYTE* q = Bytes(other);
  const USHORT cb = ItemSizeAt(p);
  if (cb != ItemSizeAt(q)) return false;
  // Below 3 nothing follows the size word. For two terminators, cb - 2 would be negative and
  // become a huge length.
  if (cb < 3) return true;
  return std::memcmp(p + 2, q + 2, cb - 2) == 0;
}

void TPidlFree::operator()(ITEMIDLIST* pidl) const { ActiveShellAllocator().Free(pidl); }
