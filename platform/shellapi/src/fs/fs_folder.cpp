/*
 * Builds folder objects over host directories and steps from them to child folders, context menus
 * and icons. A folder carries two parallel paths, one of raw bytes for system calls and one
 * escaped for the shell, and Child extends both at once. An item list is walked from its first
 * item, with a new folder per step: binding stats each entry on the way, while ParentOfLast goes
 * by the item bytes alone. Icons come from an item's kind and name, though IconName first looks at
 * what a listing has recorded.
 */
#include "fs/fs_folder.h"

#include <fcntl.h>
#include <climits>
#include <cerrno>
#include <sys/stat.h>

#include "fs/fs_errors.h"
#include "fs/fs_folder_object.h"
#include "fs/fs_icons.h"
#include "fs/fs_items.h"
#include "com/name_escapes.h"
#include "menus/menu_subject.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateFsFolder(std::string host_path, std::string windows_path) {
  return ComPtr<NamespaceFolder>::Adopt(
      new FsFolder(std::move(host_path), std::move(windows_path)));
}

FsFolder::FsFolder(std::string host_path, std::string windows_path)
    : host_path_(std::move(host_path)), windows_path_(std::move(windows_path)) {}

std::string FsFolder::HostPathOf(std::string_view name) const {
  std::string path = host_path_;
  // The separator is added only where it is missing: "/" and "etc" give "/etc", "/home/me" and
  // "etc" give "/home/me/etc".
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string FsFolder::WindowsPathOf(std::string_view name) const {
  std::string path = windows_path_;
  if (path.empty() || path.back() != '\\') path += '\\';
  // Only the shell's spelling is escaped; HostPathOf keeps the raw bytes, which the kernel needs
  // to find the entry.
  path += EscapeName(name, /*for_parsing=*/true);
  return path;
}

UniqueFd FsFolder::OpenSelf(int flags) const {
  // A path beyond the kernel's limit is walked in parts, each opened
  // relative to the last with O_PATH (search permission is all a part
  // needs, as in the kernel's own lookup): depth is no limit.
  const std::string& path = host_path_;
  int at = AT_FDCWD;
  UniqueFd part_fd;
  std::size_t start = 0;
  while (path.size() - start >= PATH_MAX) {
    // The slash is sought no further than 4095 bytes past start (PATH_MAX is 4096 on Linux), so a
    // part has at most 4095 bytes and its terminator still fits.
    const std::size_t cut = path.rfind('/', start + PATH_MAX - 1);
    if (cut == std::string::npos || cut < start) {
      errno = ENAMETOOLONG;
      return UniqueFd();
    }
    const std::string part = cut == 0 ? "/" : path.substr(start, cut - start);
    // Opened before part_fd lets go of the previous part, because at still refers to that
    // descriptor. An empty name would make openat fail, hence the ".".
    UniqueFd next(openat(at, part.empty() ? "." : part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!next) return next;
    part_fd = std::move(next);
    at = part_fd.get();
    start = cut + 1;
  }
  const char* rest = start < path.size() ? path.c_str() + start : ".";
  return UniqueFd(openat(at, rest, flags | O_DIRECTORY | O_CLOEXEC));
}

ComPtr<FsFolder> FsFolder::Child(std::string_view name) const {
  return ComPtr<FsFolder>::Adopt(new FsFolder(HostPathOf(name), WindowsPathOf(name)));
}

// Makes no system call, so the parent it returns may not exist on disk. The outputs are set only
// on success.
HRESULT FsFolder::ParentOfLast(LPCITEMIDLIST pidl, ComPtr<FsFolder>* parent, LPCITEMIDLIST* last) {
  if (IsEmptyList(pidl)) return E_INVALIDARG;
  ComPtr<FsFolder> folder = ComPtr<FsFolder>::Share(this);
  for (; !IsSingleItem(pidl); pidl = NextItem(pidl)) {
    if (!IsFsItem(pidl)) return E_INVALIDARG;
    folder = folder->Child(FsItemName(pidl));
  }
  if (!IsFsItem(pidl)) return E_INVALIDARG;
  *parent = std::move(folder);
  *last = pidl;
  return S_OK;
}

HRESULT FsFolder::BindToObject(LPCITEMIDLIST pidl, IBindCtx*, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (IsEmptyList(pidl)) return E_INVALIDARG;
  ComPtr<FsFolder> folder = ComPtr<FsFolder>::Share(this);
  for (; !IsEmptyList(pidl); pidl = NextItem(pidl)) {
    // A file's item names no folder: no stat needed to say so.
    if (!IsFsItem(pidl) || KindOf(pidl) == kFsFileItem) return E_INVALIDARG;
    const std::string_view name = RawFsItemName(pidl);
    struct stat st;
    // Flag 0 follows links, so a link to a directory can be bound like a directory.
    if (folder->AtEntry(name, [&](int fd, const char* z) { return fstatat(fd, z, &st, 0); }) != 0) {
      return HResultFromErrno(errno);
    }
    if (!S_ISDIR(st.st_mode)) return E_INVALIDARG;
    folder = folder->Child(name);
  }
  return folder->QueryInterface(riid, ppv);
}

HRESULT FsFolder::GetUIObjectOf(HWND hwndOwner, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid,
                                UINT* rgfReserved, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (cidl != 1 || apidl == nullptr || !(riid == IID_IContextMenu)) return E_NOTIMPL;
  if (!IsSingleItem(apidl[0])) {
    ComPtr<FsFolder> parent;
    LPCITEMIDLIST last = nullptr;
    if (HRESULT hr = ParentOfLast(apidl[0], &parent, &last); FAILED(hr)) return hr;
    // last is a single item, so this second call does not come back here.
    return parent->GetUIObjectOf(hwndOwner, 1, &last, riid, rgfReserved, ppv);
  }
  if (!IsFsItem(apidl[0])) return E_INVALIDARG;
  const std::string_view name = FsItemName(apidl[0]);
  if (!IsEntryName(name)) return E_INVALIDARG;
  // The entry as it is now: a menu is for what is there.
  MenuSubject subject;
  subject.path = HostPathOf(name);
  struct stat st;
  // stat follows a link; when the target is missing, lstat still describes the link itself, so a
  // broken link gets a file's menu. An error is returned only when both fail, with the errno of
  // lstat.
  if (stat(subject.path.c_str(), &st) != 0 && lstat(subject.path.c_str(), &st) != 0) {
    return HResultFromErrno(errno);
  }
  subject.kind = S_ISDIR(st.st_mode) ? SubjectKind::kFolder : SubjectKind::kFile;
  subject.is_folder = S_ISDIR(st.st_mode);
  subject.name = std::string(name);
  return CreateContextMenu(std::move(subject), riid, ppv);
}

const char* FsFolder::IconName(LPCITEMIDLIST child, bool open) {
  // A longer list ends in another folder's entry, which this folder's records cannot answer for.
  if (IsSingleItem(child) && KindOf(child) != kFsFolderItem) {
    // Links are stated while listing, so a broken one is known without a look.
    if (const Record* r = Find(FsItemName(child)); r != nullptr && r->stated && r->entry.broken) {
      return kBrokenLinkIcon;
    }
  }
  return FsListIcon(child, open).name;
}

namespace {

KeptIcon FolderIcon(bool open) {
  // Static locals are initialised once, even with several threads, so KeepIcon runs a single time
  // per name.
  static const KeptIcon closed = KeepIcon("folder"), opened = KeepIcon("folder-open");
  return open ? opened : closed;
}

KeptIcon BrokenLinkIcon() {
  static const KeptIcon icon = KeepIcon(kBrokenLinkIcon);
  return icon;
}

}  // namespace

KeptIcon FsListIcon(LPCITEMIDLIST items, bool open) {
  if (IsSingleItem(items)) {
    if (KindOf(items) == kFsFolderItem) return FolderIcon(open);
    return IconForFile(FsItemName(items));
  }
  // The folder of a deeper item would be a new one that knows none of its
  // entries, so the last item's bytes decide without it.
  LPCITEMIDLIST last = items;
  for (; !IsSingleItem(last); last = NextItem(last)) {
    if (!IsFsItem(last)) return BrokenLinkIcon();
  }
  // The loop stops short of the last item, so it is checked here, before its raw name is used
  // below.
  if (!IsFsItem(last)) return BrokenLinkIcon();
  if (KindOf(last) == kFsFolderItem) return FolderIcon(open);
  return IconForFile(RawFsItemName(last));
}

}  // namespace shellns
