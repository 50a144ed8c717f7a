/*
 * Builds and measures item ID lists as raw bytes: each item starts with a 16-bit size that counts
 * itself, and a zero size ends the list. MakeItem and CopyListPrefix pick the bytes, and AllocList
 * copies them into a shell allocator block and adds the terminator.
 */
#include "item_lists.h"

#include <cstring>
#include <string>

#include "shellapi/shell.h"

namespace shellns {
namespace {

IMalloc* Allocator() {
  static IMalloc* malloc = [] {
    IMalloc* m = nullptr;
    SHGetMalloc(&m);  // the process's allocator is never released
    return m;
  }();
  return malloc;
}

}  // namespace

std::size_t ListBytes(LPCITEMIDLIST pidl) {
  std::size_t n = 0;
  for (auto p = pidl; !IsEmptyList(p); p = NextItem(p)) n += p->mkid.cb;
  return n;
}

std::string_view ItemData(LPCITEMIDLIST pidl) {
  // A size below 2 would make the subtraction below wrap.
  if (IsEmptyList(pidl) || pidl->mkid.cb < 2) return {};
  return {reinterpret_cast<const char*>(pidl->mkid.abID), pidl->mkid.cb - 2u};
}

LPCITEMIDLIST LastItem(LPCITEMIDLIST pidl) {
  while (!IsSingleItem(pidl)) pidl = NextItem(pidl);
  return pidl;
}

LPITEMIDLIST AllocList(std::string_view item_bytes) {
  auto* p = static_cast<BYTE*>(Allocator()->Alloc(item_bytes.size() + 2));
  if (p == nullptr) return nullptr;
  if (!item_bytes.empty()) std::memcpy(p, item_bytes.data(), item_bytes.size());
  // Written bytewise, as the terminator may fall on an odd address.
  p[item_bytes.size()] = 0;
  p[item_bytes.size() + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(p);
}

LPITEMIDLIST MakeItem(BYTE kind, std::string_view payload) {
  const std::size_t cb = 3 + payload.size();
  // The size includes the 3 bytes before the payload, so 65532 payload bytes are the most that
  // fit.
  if (cb > 0xFFFF) return nullptr;
  std::string item(cb, '\0');
  const USHORT cb16 = static_cast<USHORT>(cb);
  std::memcpy(item.data(), &cb16, 2);
  item[2] = static_cast<char>(kind);
  if (!payload.empty()) std::memcpy(item.data() + 3, payload.data(), payload.size());
  return AllocList(item);
}

LPITEMIDLIST CopyListPrefix(LPCITEMIDLIST pidl, LPCITEMIDLIST end) {
  const auto* begin = reinterpret_cast<const char*>(pidl);
  return AllocList(std::string_view(begin, reinterpret_cast<const char*>(end) - begin));
}

}  // namespace shellns
