// Listing: entries are read as they are asked for, so that a look for the
// first item costs one entry; one stat per entry at most, and what the stats
// said stays with the folder for the questions that follow.
#include <dirent.h>
#include <fcntl.h>

#include "fs_errors.h"
#include "fs_folder_object.h"
#include "fs_items.h"

namespace shellns {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

bool IsSelfOrParent(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace

class FsEnum final : public ComObject<IEnumIDList> {
 public:
  FsEnum(ComPtr<FsFolder> folder, DirPtr dir, SHCONTF flags, std::uint32_t listing,
         std::shared_ptr<const NameSet> hidden_list)
      : folder_(std::move(folder)),
        dir_(std::move(dir)),
        flags_(flags),
        listing_(listing),
        hidden_list_(std::move(hidden_list)) {}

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
      for (ULONG i = 0; i < got; ++i) ListFree()(std::exchange(rgelt[i], nullptr));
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
    const int dfd = dirfd(dir_.get());
    const bool want_folders = (flags_ & SHCONTF_FOLDERS) != 0;
    const bool want_files = (flags_ & SHCONTF_NONFOLDERS) != 0;
    const bool want_hidden = (flags_ & SHCONTF_INCLUDEHIDDEN) != 0;
    for (;;) {
      errno = 0;
      const dirent* e = readdir(dir_.get());
      if (e == nullptr) {
        if (errno != 0) return HResultFromErrno(errno);
        if (!ended_) folder_->EndListing(listing_, flags_);
        ended_ = true;
        return S_FALSE;
      }
      if (IsSelfOrParent(e->d_name)) continue;
      const std::string_view name(e->d_name);
      const bool hidden = IsDotName(name) || hidden_list_->count(name) != 0;
      if (hidden && !want_hidden) continue;
      // Entries that readdir already shows to be unwanted cost no stat.
      if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK &&
          !(e->d_type == DT_DIR ? want_folders : want_files)) {
        continue;
      }
      FsFolder::Record record;
      record.hidden = hidden;
      record.listing = listing_;
      if (!StatEntry(dfd, e->d_name, e->d_type, &record.entry)) {
        if (errno == ENOENT) continue;  // gone meanwhile
        // Listed but not searchable: readdir's word is all there is.
        record.entry = FsEntry{};
        record.entry.is_dir = e->d_type == DT_DIR;
      }
      if (!(record.entry.is_dir ? want_folders : want_files)) continue;
      folder_->Remember(name, record);
      *out = e;
      *folder = record.entry.is_dir;
      return S_OK;
    }
  }

  const ComPtr<FsFolder> folder_;
  const DirPtr dir_;
  const SHCONTF flags_;
  const std::uint32_t listing_;
  const std::shared_ptr<const NameSet> hidden_list_;
  bool ended_ = false;
};

HRESULT FsFolder::EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) {
  if (ppenum == nullptr) return E_POINTER;
  *ppenum = nullptr;
  UniqueFd fd = OpenSelf();
  if (!fd) return HResultFromErrno(errno);
  auto context = std::make_shared<FsFolderContext>();
  if (!ReadFolderContext(fd.get(), context.get())) return HResultFromErrno(errno);
  auto hidden_list = std::make_shared<const NameSet>(ReadHiddenList(fd.get()));
  DirPtr dir(fdopendir(fd.get()));
  if (!dir) return HResultFromErrno(errno);
  (void)fd.Release();  // the stream owns it now
  const std::uint32_t listing = BeginListing(std::move(context), hidden_list);
  *ppenum = new FsEnum(ComPtr<FsFolder>::Share(this), std::move(dir), grfFlags, listing,
                       std::move(hidden_list));
  return S_OK;
}

}  // namespace shellns
