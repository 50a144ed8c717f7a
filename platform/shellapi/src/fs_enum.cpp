// Listing: entries are read as they are asked for, so that a look for the
// first item costs one entry. readdir's word on an entry's type is taken as
// it stands; only links, and entries of file systems that do not say, are
// stated here. The entry's one stat comes with the first question about it.
#include <dirent.h>
#include <fcntl.h>

#include "dir_stream.h"
#include "fs_errors.h"
#include "fs_folder_object.h"
#include "fs_items.h"

namespace shellns {

class FsEnum final : public ComObject<IEnumIDList> {
 public:
  FsEnum(ComPtr<FsFolder> folder, DirPtr dir, SHCONTF flags,
         std::shared_ptr<const NameSet> hidden_list)
      : folder_(std::move(folder)),
        dir_(std::move(dir)),
        flags_(flags),
        hidden_list_(std::move(hidden_list)),
        listing_(folder_->BeginListing(flags, dir_.get(), hidden_list_)) {}

  ~FsEnum() override { folder_->EndListing(*listing_); }

  HRESULT Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override {
    if (rgelt == nullptr) return E_POINTER;
    ULONG got = 0;
    HRESULT hr = S_OK;
    while (got < celt) {
      const dirent* e = nullptr;
      bool folder = false;
      hr = ReadOne(&e, &folder);
      if (hr != S_OK) break;
      LPITEMIDLIST pidl = MakeFsItem(e->d_name, folder);
      if (pidl == nullptr) {
        hr = E_OUTOFMEMORY;
        break;
      }
      rgelt[got++] = pidl;
    }
    if (FAILED(hr)) {
      for (ULONG i = 0; i < got; ++i) FreeItems(std::exchange(rgelt[i], nullptr));
      got = 0;
    }
    if (pceltFetched != nullptr) *pceltFetched = got;
    if (FAILED(hr)) return hr;
    return got == celt ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG celt) override {
    for (ULONG i = 0; i < celt; ++i) {
      const dirent* e = nullptr;
      bool folder = false;
      if (HRESULT hr = ReadOne(&e, &folder); hr != S_OK) return hr;
    }
    return S_OK;
  }

  HRESULT Reset() override {
    rewinddir(dir_.get());
    return S_OK;
  }

 private:
  // The next entry the flags ask for: S_OK, S_FALSE at the end, or a failure.
  HRESULT ReadOne(const dirent** out, bool* folder) {
    const bool want_folders = (flags_ & SHCONTF_FOLDERS) != 0;
    const bool want_files = (flags_ & SHCONTF_NONFOLDERS) != 0;
    const bool want_hidden = (flags_ & SHCONTF_INCLUDEHIDDEN) != 0;
    for (;;) {
      errno = 0;
      const dirent* e = readdir(dir_.get());
      if (e == nullptr) {
        if (errno != 0) return HResultFromErrno(errno);
        folder_->CompleteListing(*listing_);
        return S_FALSE;
      }
      if (IsSelfOrParent(e->d_name)) continue;
      const std::string_view name(e->d_name);
      FsFolder::Record record;
      record.hidden = IsDotName(name) || (!hidden_list_->empty() && hidden_list_->count(name));
      if (record.hidden && !want_hidden) continue;
      record.listing = listing_->number;
      if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) {
        record.entry.is_dir = e->d_type == DT_DIR;
      } else if (StatEntry(dirfd(dir_.get()), e->d_name, e->d_type, &record.entry)) {
        record.stated = true;
      } else if (errno == ENOENT) {
        continue;  // gone meanwhile
      }
      if (!(record.entry.is_dir ? want_folders : want_files)) continue;
      folder_->AddToListing(*listing_, name, record);
      *out = e;
      *folder = record.entry.is_dir;
      return S_OK;
    }
  }

  const ComPtr<FsFolder> folder_;
  const DirPtr dir_;
  const SHCONTF flags_;
  const std::shared_ptr<const NameSet> hidden_list_;
  const std::shared_ptr<FsFolder::Listing> listing_;
};

HRESULT FsFolder::EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) {
  if (ppenum == nullptr) return E_POINTER;
  *ppenum = nullptr;
  UniqueFd fd = OpenSelf();
  if (!fd) return HResultFromErrno(errno);
  auto hidden_list = std::make_shared<const NameSet>(ReadHiddenList(fd.get()));
  DirPtr dir(fdopendir(fd.get()));
  if (!dir) return HResultFromErrno(errno);
  (void)fd.Release();  // the stream owns it now
  *ppenum =
      new FsEnum(ComPtr<FsFolder>::Share(this), std::move(dir), grfFlags, std::move(hidden_list));
  return S_OK;
}

}  // namespace shellns
