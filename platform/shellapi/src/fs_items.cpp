/*
 * Builds and frees the item lists of file-system folders; a returned list belongs to the caller,
 * who hands it to FreeItems.
 */
#include "fs_items.h"

#include <cstring>

#include "item_lists.h"
#include "shell_allocator.h"

namespace shellns {

LPITEMIDLIST MakeFsItem(std::string_view name, bool folder) {
  return MakeItem(folder ? kFsFolderItem : kFsFileItem, name);
}

// An empty or nil list gives a bare terminator, so nullptr can only mean that memory ran out.
LPITEMIDLIST CloneFirstItem(LPCITEMIDLIST pidl) {
  const std::size_t cb = IsEmptyList(pidl) ? 0 : pidl->mkid.cb;
  return AllocList(std::string_view(reinterpret_cast<const char*>(pidl), cb));
}

LPITEMIDLIST JoinItems(LPCITEMIDLIST first, LPCITEMIDLIST rest) {
  const std::size_t a = ListBytes(first);
  const std::size_t b = ListBytes(rest);
  BYTE* bytes = AllocTerminated(a + b);
  if (bytes == nullptr) return nullptr;
  // A nil list counts 0 bytes, and memcpy must not get its null pointer.
  if (a != 0) std::memcpy(bytes, first, a);
  if (b != 0) std::memcpy(bytes + a, rest, b);
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

void FreeItems(LPITEMIDLIST pidl) {
  if (pidl != nullptr) ShellAllocator()->Free(pidl);
}

}  // namespace shellns
