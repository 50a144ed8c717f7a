// Listing: the whole folder is read when the listing starts, one stat per
// entry at most, and what the stats said stays with the folder.
#include <dirent.h>
#include <fcntl.h>

#include <vector>

#include "fs_errors.h"
#include "fs_folder_object.h"
#include "fs_items.h"

namespace shellns {
namespace {

class FsEnum final : public ComObject<IEnumIDList> {
 public:
  struct Item {
    std::uint32_t offset;
    std::uint32_t length;
    bool folder;
  };

  FsEnum(std::string names, std::vector<Item> items)
      : names_(std::move(names)), items_(std::move(items)) {}

  HRESULT Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override {
    if (rgelt == nullptr) return E_POINTER;
    ULONG got = 0;
    while (got < celt && next_ < items_.size()) {
      const Item& item = items_[next_];
      LPITEMIDLIST pidl =
          MakeFsItem(std::string_view(names_).substr(item.offset, item.length), item.folder);
      if (pidl == nullptr) {
        for (ULONG i = 0; i < got; ++i) {
          FreeItems(rgelt[i]);
          rgelt[i] = nullptr;
        }
        if (pceltFetched != nullptr) *pceltFetched = 0;
        return E_OUTOFMEMORY;
      }
      rgelt[got++] = pidl;
      ++next_;
    }
    if (pceltFetched != nullptr) *pceltFetched = got;
    return got == celt ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG celt) override {
    const std::size_t left = items_.size() - next_;
    if (celt > left) {
      next_ = items_.size();
      return S_FALSE;
    }
    next_ += celt;
    return S_OK;
  }

  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }

 private:
  const std::string names_;  // every listed name, one after the other
  const std::vector<Item> items_;
  std::size_t next_ = 0;
};

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

bool IsSelfOrParent(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace

HRESULT FsFolder::EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) {
  if (ppenum == nullptr) return E_POINTER;
  *ppenum = nullptr;
  UniqueFd fd = OpenSelf();
  if (!fd) return HResultFromErrno(errno);
  auto context = std::make_shared<FsFolderContext>();
  if (!ReadFolderContext(fd.get(), context.get())) return HResultFromErrno(errno);
  const int dfd = fd.get();
  std::unordered_set<std::string> hidden_list = ReadHiddenList(dfd);
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd.Release()));
  if (!dir) {
    const int err = errno;
    close(dfd);
    return HResultFromErrno(err);
  }

  const bool want_folders = (grfFlags & SHCONTF_FOLDERS) != 0;
  const bool want_files = (grfFlags & SHCONTF_NONFOLDERS) != 0;
  const bool want_hidden = (grfFlags & SHCONTF_INCLUDEHIDDEN) != 0;
  std::string names;
  std::vector<FsEnum::Item> items;
  RecordMap records;
  for (;;) {
    errno = 0;
    const dirent* e = readdir(dir.get());
    if (e == nullptr) {
      if (errno != 0) return HResultFromErrno(errno);
      break;
    }
    if (IsSelfOrParent(e->d_name)) continue;
    const std::string_view name(e->d_name);
    const bool hidden = IsDotName(name) || hidden_list.count(std::string(name)) != 0;
    if (hidden && !want_hidden) continue;
    // Entries readdir already shows to be unwanted cost no stat.
    if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK &&
        !(e->d_type == DT_DIR ? want_folders : want_files)) {
      continue;
    }
    Record record;
    record.hidden = hidden;
    if (!StatEntry(dfd, e->d_name, e->d_type, &record.entry)) {
      if (errno == ENOENT) continue;  // gone meanwhile
      // Listed but not searchable: readdir's word is all there is.
      record.entry = FsEntry{};
      record.entry.is_dir = e->d_type == DT_DIR;
    }
    if (!(record.entry.is_dir ? want_folders : want_files)) continue;
    items.push_back({static_cast<std::uint32_t>(names.size()),
                     static_cast<std::uint32_t>(name.size()), record.entry.is_dir});
    names += name;
    records.emplace(name, record);
  }
  ReplaceRecords(std::move(records), std::move(context), grfFlags);
  {
    std::lock_guard lock(mutex_);
    hidden_list_ = std::move(hidden_list);
  }
  *ppenum = new FsEnum(std::move(names), std::move(items));
  return S_OK;
}

}  // namespace shellns
