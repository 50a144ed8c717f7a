#include "fs_items.h"

#include <cstring>

#include "shellapi/shell.h"

namespace shellns {
namespace {

std::string_view RawName(LPCITEMIDLIST pidl) {
  return {reinterpret_cast<const char*>(pidl->mkid.abID + 1),
          static_cast<std::size_t>(pidl->mkid.cb - 3)};
}

}  // namespace

bool IsFsItem(LPCITEMIDLIST pidl) {
  const BYTE kind = KindOf(pidl);
  return (kind == kFsFolderItem || kind == kFsFileItem) && IsEntryName(RawName(pidl));
}

std::string_view FsItemName(LPCITEMIDLIST pidl) {
  return IsFsItem(pidl) ? RawName(pidl) : std::string_view{};
}

// Listing makes one of these per entry: written in place, with no buffer
// between.
LPITEMIDLIST MakeFsItem(std::string_view name, bool folder) {
  static IMalloc* const malloc = [] {
    IMalloc* m = nullptr;
    SHGetMalloc(&m);  // the process's allocator is never released
    return m;
  }();
  const std::size_t cb = 3 + name.size();
  if (cb > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(malloc->Alloc(cb + 2));
  if (bytes == nullptr) return nullptr;
  const USHORT cb16 = static_cast<USHORT>(cb);
  std::memcpy(bytes, &cb16, 2);
  bytes[2] = folder ? kFsFolderItem : kFsFileItem;
  std::memcpy(bytes + 3, name.data(), name.size());
  bytes[cb] = 0;
  bytes[cb + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

}  // namespace shellns
