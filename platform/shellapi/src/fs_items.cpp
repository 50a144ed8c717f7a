#include "fs_items.h"

#include "shellapi/shell.h"

namespace shellns {
namespace {

IMalloc* Allocator() {
  static IMalloc* malloc = [] {
    IMalloc* m = nullptr;
    SHGetMalloc(&m);
    return m;
  }();
  return malloc;
}

std::size_t ListBytes(LPCITEMIDLIST pidl) {
  std::size_t n = 0;
  for (auto p = pidl; !IsEmptyList(p); p = NextItem(p)) n += p->mkid.cb;
  return n;
}

}  // namespace

LPITEMIDLIST MakeFsItem(std::string_view name, bool folder) {
  const std::size_t cb = 3 + name.size();
  if (cb > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(Allocator()->Alloc(cb + 2));
  if (bytes == nullptr) return nullptr;
  bytes[0] = static_cast<BYTE>(cb & 0xFF);
  bytes[1] = static_cast<BYTE>(cb >> 8);
  bytes[2] = folder ? kFsFolderItem : kFsFileItem;
  std::memcpy(bytes + 3, name.data(), name.size());
  bytes[cb] = 0;
  bytes[cb + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

LPITEMIDLIST CloneFirstItem(LPCITEMIDLIST pidl) {
  const std::size_t cb = IsEmptyList(pidl) ? 0 : pidl->mkid.cb;
  auto* bytes = static_cast<BYTE*>(Allocator()->Alloc(cb + 2));
  if (bytes == nullptr) return nullptr;
  if (cb != 0) std::memcpy(bytes, pidl, cb);
  bytes[cb] = 0;
  bytes[cb + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

LPITEMIDLIST JoinItems(LPCITEMIDLIST first, LPCITEMIDLIST rest) {
  const std::size_t a = ListBytes(first);
  const std::size_t b = ListBytes(rest);
  auto* bytes = static_cast<BYTE*>(Allocator()->Alloc(a + b + 2));
  if (bytes == nullptr) return nullptr;
  if (a != 0) std::memcpy(bytes, first, a);
  if (b != 0) std::memcpy(bytes + a, rest, b);
  bytes[a + b] = 0;
  bytes[a + b + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

void FreeItems(LPITEMIDLIST pidl) {
  if (pidl != nullptr) Allocator()->Free(pidl);
}

}  // namespace shellns
