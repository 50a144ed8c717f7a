/*
 * Serves one host directory as a shell folder: it turns items into host and Windows paths, opens
 * child folders and caches what is known of entries. Lookup answers from records_ and falls back
 * to a stat. BeginListing swaps in fresh folder data and numbers the listing; EndListing uses that
 * number to drop entries no longer seen. mutex_ guards the cached state and is not recursive, so a
 * method that locks it must not be called with it held. A child folder is a new object with an
 * empty cache.
 */
#include "fs_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "fs_errors.h"
#include "fs_folder_object.h"
#include "fs_icons.h"
#include "fs_items.h"
#include "fs_names.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateFsFolder(std::string host_path, std::string windows_path) {
  return ComPtr<NamespaceFolder>::Adopt(
      new FsFolder(std::move(host_path), std::move(windows_path)));
}

FsFolder::FsFolder(std::string host_path, std::string windows_path)
    : host_path_(std::move(host_path)), windows_path_(std::move(windows_path)) {}

std::string FsFolder::HostPathOf(std::string_view name) const {
  std::string path = host_path_;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string FsFolder::WindowsPathOf(std::string_view name) const {
  std::string path = windows_path_;
  if (path.empty() || path.back() != '\\') path += '\\';
  path += EscapeName(name, /*for_parsing=*/true);
  return path;
}

UniqueFd FsFolder::OpenSelf() const {
  return UniqueFd(open(host_path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

ComPtr<FsFolder> FsFolder::Child(std::string_view name) const {
  return ComPtr<FsFolder>::Adopt(new FsFolder(HostPathOf(name), WindowsPathOf(name)));
}

// Touches no disk: from /home, the items a, b, c give the folder /home/a/b and the item c. A
// single item gives this very folder, cache included. The outputs are set only on success.
HRESULT FsFolder::ParentOfLast(LPCITEMIDLIST pidl, ComPtr<FsFolder>* parent, LPCITEMIDLIST* last) {
  if (IsEmptyIdList(pidl)) return E_INVALIDARG;
  ComPtr<FsFolder> folder = ComPtr<FsFolder>::Share(this);
  for (; !HasOneItem(pidl); pidl = RestOf(pidl)) {
    if (!IsFsItem(pidl)) return E_INVALIDARG;
    folder = folder->Child(FsItemName(pidl));
  }
  if (!IsFsItem(pidl)) return E_INVALIDARG;
  *parent = std::move(folder);
  *last = pidl;
  return S_OK;
}

std::shared_ptr<const FsFolderContext> FsFolder::Context() {
  {
    std::lock_guard lock(mutex_);
    if (context_) return context_;
  }
  auto context = std::make_shared<FsFolderContext>();
  UniqueFd fd = OpenSelf();
  // A failure is not cached, so the next call tries again.
  if (!fd || !ReadFolderContext(fd.get(), context.get())) return nullptr;
  std::lock_guard lock(mutex_);
  // The lock was free during the read, so another thread may have stored a context by now; that
  // one is kept and returned.
  if (!context_) context_ = std::move(context);
  return context_;
}

std::shared_ptr<const NameSet> FsFolder::HiddenList() {
  // Held through the read, so that concurrent first callers read the list once.
  std::lock_guard lock(mutex_);
  if (!hidden_list_) {
    UniqueFd fd = OpenSelf();
    hidden_list_ = std::make_shared<const NameSet>(fd ? ReadHiddenList(fd.get()) : NameSet{});
  }
  return hidden_list_;
}

bool FsFolder::IsHiddenName(std::string_view name) {
  return IsDotName(name) || HiddenList()->count(name) != 0;
}

HRESULT FsFolder::Lookup(std::string_view name, Record* out, bool* fresh) {
  if (fresh != nullptr) *fresh = false;
  {
    std::lock_guard lock(mutex_);
    if (auto it = records_.find(name); it != records_.end()) {
      *out = it->second;
      return S_OK;
    }
  }
  if (fresh != nullptr) *fresh = true;
  Record record;
  const std::string path = HostPathOf(name);
  if (!StatEntry(AT_FDCWD, path.c_str(), DT_UNKNOWN, &record.entry)) return HResultFromErrno(errno);
  // Must run without the lock, which IsHiddenName may take through HiddenList. record.listing
  // stays 0, as no listing saw the entry.
  record.hidden = IsHiddenName(name);
  Remember(name, record);
  *out = record;
  return S_OK;
}

// Replaces the whole record, its listing number and has_subfolder included.
void FsFolder::Remember(std::string_view name, const Record& record) {
  std::lock_guard lock(mutex_);
  records_.insert_or_assign(std::string(name), record);
}

void FsFolder::Forget(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = records_.find(name); it != records_.end()) records_.erase(it);
}

std::uint32_t FsFolder::BeginListing(std::shared_ptr<const FsFolderContext> context,
                                     std::shared_ptr<const NameSet> hidden_list) {
  std::lock_guard lock(mutex_);
  context_ = std::move(context);
  hidden_list_ = std::move(hidden_list);
  return ++listings_;
}

void FsFolder::EndListing(std::uint32_t listing, SHCONTF flags) {
  std::lock_guard lock(mutex_);
  for (auto it = records_.begin(); it != records_.end();) {
    const Record& r = it->second;
    const bool looked_for =
        (r.entry.is_dir ? (flags & SHCONTF_FOLDERS) != 0 : (flags & SHCONTF_NONFOLDERS) != 0) &&
        (!r.hidden || (flags & SHCONTF_INCLUDEHIDDEN) != 0);
    // With listing 3 and only SHCONTF_FOLDERS, a visible directory last seen by listing 2, or only
    // stated (0), goes. Files and hidden entries stay, as this listing did not look for them.
    it = looked_for && r.listing < listing ? records_.erase(it) : std::next(it);
  }
}

HRESULT FsFolder::BindToObject(LPCITEMIDLIST pidl, IBindCtx*, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (IsEmptyIdList(pidl)) return E_INVALIDARG;
  ComPtr<FsFolder> folder = ComPtr<FsFolder>::Share(this);
  for (; !IsEmptyIdList(pidl); pidl = RestOf(pidl)) {
    if (!IsFsItem(pidl)) return E_INVALIDARG;
    const std::string_view name = FsItemName(pidl);
    struct stat st;
    // Child does not check its name, so each step is checked here. stat follows links, so a link
    // to a directory can be opened.
    if (stat(folder->HostPathOf(name).c_str(), &st) != 0) return HResultFromErrno(errno);
    if (!S_ISDIR(st.st_mode)) return E_INVALIDARG;
    folder = folder->Child(name);
  }
  return folder->QueryInterface(riid, ppv);
}

HRESULT FsFolder::GetUIObjectOf(HWND, UINT, LPCITEMIDLIST*, REFIID, UINT*, void** ppv) {
  if (ppv != nullptr) *ppv = nullptr;
  return E_NOTIMPL;
}

std::string FsFolder::IconName(LPCITEMIDLIST child, bool open) {
  if (KindOf(child) == kFsFolderItem) return open ? "folder-open" : "folder";
  const std::string_view name = FsItemName(child);
  {
    std::lock_guard lock(mutex_);
    // Only the cache is asked: a broken link not yet in records_ gets the icon of its name.
    if (auto it = records_.find(name); it != records_.end() && it->second.entry.broken) {
      return kBrokenLinkIcon;
    }
  }
  return IconNameForFile(name);
}

}  // namespace shellns
