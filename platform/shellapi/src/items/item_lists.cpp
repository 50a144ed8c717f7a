/*
 * Measures item ID lists and builds new ones in shell allocator blocks. The builders all go
 * through AllocTerminated, which writes the two zero bytes that end a list, so they only copy
 * items in front of it. Each new list belongs to the caller, who gives it back through FreeItems.
 */
#include "items/item_lists.h"

#include <cstring>

#include "com/shell_allocator.h"

namespace shellns {

BYTE* AllocTerminated(std::size_t bytes) {
  auto* p = static_cast<BYTE*>(ShellAllocator()->Alloc(bytes + 2));
  if (p == nullptr) return nullptr;
  p[bytes] = 0;
  p[bytes + 1] = 0;
  return p;
}

std::size_t ListBytes(LPCITEMIDLIST pidl) {
  std::size_t n = 0;
  for (auto p = pidl; !IsEmptyList(p); p = NextItem(p)) n += ItemSize(p);
  return n;
}

std::string_view ItemData(LPCITEMIDLIST pidl) {
  const std::size_t size = ItemSize(pidl);
  if (size < 2) return {};
  return {reinterpret_cast<const char*>(pidl->mkid.abID), size - 2};
}

// The list must have an item: an empty one never turns single, so the loop would not end.
LPCITEMIDLIST LastItem(LPCITEMIDLIST pidl) {
  while (!IsSingleItem(pidl)) pidl = NextItem(pidl);
  return pidl;
}

LPITEMIDLIST AllocList(std::string_view item_bytes) {
  BYTE* p = AllocTerminated(item_bytes.size());
  if (p == nullptr) return nullptr;
  if (!item_bytes.empty()) std::memcpy(p, item_bytes.data(), item_bytes.size());
  return reinterpret_cast<LPITEMIDLIST>(p);
}

LPITEMIDLIST MakeItem(BYTE kind, std::string_view payload) {
  const std::size_t cb = 3 + payload.size();
  // Size word, kind byte and payload count together, so 65532 payload bytes are the most that fit;
  // one more would wrap to 0 in the cast below, which reads as a terminator.
  if (cb > 0xFFFF) return nullptr;
  BYTE* p = AllocTerminated(cb);
  if (p == nullptr) return nullptr;
  const USHORT cb16 = static_cast<USHORT>(cb);
  std::memcpy(p, &cb16, 2);
  p[2] = kind;
  if (!payload.empty()) std::memcpy(p + 3, payload.data(), payload.size());
  return reinterpret_cast<LPITEMIDLIST>(p);
}

LPITEMIDLIST CopyListPrefix(LPCITEMIDLIST pidl, LPCITEMIDLIST end) {
  const auto* begin = reinterpret_cast<const char*>(pidl);
  return AllocList(std::string_view(begin, reinterpret_cast<const char*>(end) - begin));
}

LPITEMIDLIST CloneFirstItem(LPCITEMIDLIST pidl) {
  return AllocList(std::string_view(reinterpret_cast<const char*>(pidl), ItemSize(pidl)));
}

LPITEMIDLIST JoinItems(LPCITEMIDLIST first, LPCITEMIDLIST rest) {
  const std::size_t a = ListBytes(first);
  const std::size_t b = ListBytes(rest);
  BYTE* bytes = AllocTerminated(a + b);
  if (bytes == nullptr) return nullptr;
  // A nil list measures 0 bytes, and memcpy must not get a null pointer even then.
  if (a != 0) std::memcpy(bytes, first, a);
  if (b != 0) std::memcpy(bytes + a, rest, b);
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

void FreeItems(LPITEMIDLIST pidl) {
  if (pidl != nullptr) ShellAllocator()->Free(pidl);
}

}  // namespace shellns
