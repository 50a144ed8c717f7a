#include "item_lists.h"

#include <cstring>
#include <string>

#include "shellapi/com_ptr.h"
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

USHORT SizeAt(const BYTE* p) {
  USHORT cb;
  std::memcpy(&cb, p, sizeof cb);
  return cb;
}

}  // namespace

void ListFree::operator()(ITEMIDLIST* pidl) const { Allocator()->Free(pidl); }

std::size_t ListBytes(LPCITEMIDLIST pidl) {
  if (pidl == nullptr) return 0;
  const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
  std::size_t n = 0;
  while (USHORT cb = SizeAt(p + n)) n += cb;
  return n;
}

bool IsEmptyIdList(LPCITEMIDLIST pidl) { return pidl == nullptr || pidl->mkid.cb == 0; }

LPCITEMIDLIST RestOf(LPCITEMIDLIST pidl) {
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(pidl) + pidl->mkid.cb);
}

bool HasOneItem(LPCITEMIDLIST pidl) { return !IsEmptyIdList(pidl) && IsEmptyIdList(RestOf(pidl)); }

std::string_view ItemData(LPCITEMIDLIST pidl) {
  if (IsEmptyIdList(pidl) || pidl->mkid.cb < 2) return {};
  return {reinterpret_cast<const char*>(pidl->mkid.abID), pidl->mkid.cb - 2u};
}

LPITEMIDLIST AllocList(std::string_view item_bytes) {
  auto* p = static_cast<BYTE*>(Allocator()->Alloc(item_bytes.size() + 2));
  if (p == nullptr) return nullptr;
  std::memcpy(p, item_bytes.data(), item_bytes.size());
  p[item_bytes.size()] = 0;
  p[item_bytes.size() + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(p);
}

LPITEMIDLIST MakeItem(BYTE kind, std::string_view payload) {
  const std::size_t cb = 3 + payload.size();
  if (cb > 0xFFFF) return nullptr;
  std::string item(cb, '\0');
  const USHORT cb16 = static_cast<USHORT>(cb);
  std::memcpy(item.data(), &cb16, 2);
  item[2] = static_cast<char>(kind);
  std::memcpy(item.data() + 3, payload.data(), payload.size());
  return AllocList(item);
}

LPITEMIDLIST ConcatLists(LPCITEMIDLIST a, LPCITEMIDLIST b) {
  std::string bytes(reinterpret_cast<const char*>(a), ListBytes(a));
  bytes.append(reinterpret_cast<const char*>(b), ListBytes(b));
  return AllocList(bytes);
}

std::vector<BYTE> FirstItemCopy(LPCITEMIDLIST pidl) {
  const std::size_t cb = IsEmptyIdList(pidl) ? 0 : pidl->mkid.cb;
  std::vector<BYTE> bytes(cb + 2, 0);
  if (cb != 0) std::memcpy(bytes.data(), pidl, cb);
  return bytes;
}

}  // namespace shellns
