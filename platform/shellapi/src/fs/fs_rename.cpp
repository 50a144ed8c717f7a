// Renaming checks the new name before it touches the disk and never
// replaces an entry that is already there.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "com/utf_conversions.h"
#include "fs/fs_errors.h"
#include "fs/fs_folder_object.h"
#include "fs/fs_items.h"
#include "com/name_escapes.h"
#include "fs/rename_no_replace.h"
#include "items/item_lists.h"
#include "items/rename_refusal.h"

namespace shellns {

int RenameNoReplace(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors, which a file system or kernel without the flag gives, lead on to the
  // fallback; any other, such as EEXIST, is the final answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat st;
  if (lstat(from, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EINVAL;
  // Flags of 0 link a symbolic link itself, not its target. Until the unlink below, the entry has
  // both names.
  if (linkat(AT_FDCWD, from, AT_FDCWD, to, 0) != 0) return errno;
  if (unlink(from) != 0) {
    // Saved first, since taking back the new link may overwrite errno.
    const int err = errno;
    unlink(to);
    return err;
  }
  return 0;
}

HRESULT FsFolder::SetNameOf(HWND hwnd, LPCITEMIDLIST pidl, LPCWSTR pszName, SHGDNF uFlags,
                            LPITEMIDLIST* ppidlOut) {
  if (ppidlOut != nullptr) *ppidlOut = nullptr;
  if (pszName == nullptr) return E_INVALIDARG;
  // A longer list is renamed by the folder that holds its last item, which gets that item alone.
  if (!IsSingleItem(pidl)) {
    ComPtr<FsFolder> parent;
    LPCITEMIDLIST last = nullptr;
    if (HRESULT hr = ParentOfLast(pidl, &parent, &last); FAILED(hr)) return hr;
    LPITEMIDLIST item = nullptr;
    if (HRESULT hr = parent->SetNameOf(hwnd, last, pszName, uFlags, ppidlOut ? &item : nullptr);
        FAILED(hr)) {
      return hr;
    }
    OwnedList renamed(item);
    if (ppidlOut == nullptr) return S_OK;
    // Relative to this folder, as the item came.
    OwnedList path(CopyListPrefix(pidl, last));
    *ppidlOut = path ? JoinItems(path.get(), renamed.get()) : nullptr;
    return *ppidlOut != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  if (!IsFsItem(pidl)) return E_INVALIDARG;
  const std::string_view old_name = FsItemName(pidl);
  const std::string shown = EscapeName(old_name, /*for_parsing=*/false);
  const auto new_name = Utf16ToUtf8(pszName);
  // A failed conversion also yields a problem, so past the check below new_name holds a value.
  const std::string problem = new_name ? NameProblem(*new_name) : "the name is not valid text";
  if (!problem.empty()) {
    return RefuseRename(hwnd, shown, problem, HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
  }
  // Handing back the name as it was shown changes nothing.
  if (*new_name == old_name || *new_name == shown) {
    if (ppidlOut == nullptr) return S_OK;
    *ppidlOut = CloneFirstItem(pidl);
    return *ppidlOut != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  if (int err = RenameNoReplace(HostPathOf(old_name).c_str(), HostPathOf(*new_name).c_str());
      err != 0) {
    return RefuseRename(hwnd, shown, RenameErrorText(err, *new_name), HResultFromErrno(err));
  }
  // Nothing was there by the new name: what was known of it is stale.
  Forget(*new_name);
  if (const Record* known = Find(old_name)) {
    // Copied before Forget: known points into the listing's open record or the map, and Forget
    // closes or erases what it points to.
    Record record = *known;
    Forget(old_name);
    record.hidden = IsHidden(*new_name);
    // Find reaches this map record because Forget has marked any listed entry of the new name as
    // gone.
    records_.insert_or_assign(*new_name, record);
  }
  if (ppidlOut == nullptr) return S_OK;
  *ppidlOut = MakeFsItem(*new_name, KindOf(pidl) == kFsFolderItem);
  // The entry is already renamed on disk here, so E_OUTOFMEMORY means only that the new item could
  // not be made.
  return *ppidlOut != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace shellns
