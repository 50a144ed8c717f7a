// The object behind CreateFsFolder. Its methods live in files by concern:
// listing (fs_enum.cpp), attributes (fs_attributes.cpp), names
// (fs_display_names.cpp), order (fs_compare.cpp), renaming (fs_rename.cpp).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "folder_base.h"
#include "fs_entry.h"
#include "shellapi/com_ptr.h"
#include "unique_fd.h"

namespace shellns {

class FsFolder final : public NamespaceFolder {
 public:
  FsFolder(std::string host_path, std::string windows_path);

  HRESULT ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPWSTR pszDisplayName, ULONG* pchEaten,
                           LPITEMIDLIST* ppidl, ULONG* pdwAttributes) override;
  HRESULT EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenum) override;
  HRESULT BindToObject(LPCITEMIDLIST pidl, IBindCtx* pbc, REFIID riid, void** ppv) override;
  HRESULT CompareIDs(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) override;
  HRESULT GetAttributesOf(UINT cidl, LPCITEMIDLIST* apidl, SFGAOF* rgfInOut) override;
  HRESULT GetUIObjectOf(HWND hwndOwner, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid,
                        UINT* rgfReserved, void** ppv) override;
  HRESULT GetDisplayNameOf(LPCITEMIDLIST pidl, SHGDNF uFlags, STRRET* pName) override;
  HRESULT SetNameOf(HWND hwnd, LPCITEMIDLIST pidl, LPCWSTR pszName, SHGDNF uFlags,
                    LPITEMIDLIST* ppidlOut) override;
  std::string IconName(LPCITEMIDLIST child, bool open) override;

 private:
  // What the folder learned of one entry, by listing or by a stat.
  friend class FsEnum;

  struct Record {
    FsEntry entry;
    bool hidden = false;
    signed char has_subfolder = -1;  // not yet known
    std::uint32_t listing = 0;       // the latest listing that saw the entry; 0 for none
  };
  using RecordMap = std::unordered_map<std::string, Record, NameHash, std::equal_to<>>;

  std::string HostPathOf(std::string_view name) const;
  std::string WindowsPathOf(std::string_view name) const;
  UniqueFd OpenSelf() const;
  // The folder of a child directory, not checked to be one.
  ComPtr<FsFolder> Child(std::string_view name) const;
  // Walks every item but the last; *last is the last item.
  HRESULT ParentOfLast(LPCITEMIDLIST pidl, ComPtr<FsFolder>* parent, LPCITEMIDLIST* last);

  // What the folder knows of an entry, learned now if it was never listed;
  // *fresh tells which.
  HRESULT Lookup(std::string_view name, Record* out, bool* fresh = nullptr);
  void Remember(std::string_view name, const Record& record);
  void Forget(std::string_view name);
  // A listing starts with what it read of the folder and gets its number.
  std::uint32_t BeginListing(std::shared_ptr<const FsFolderContext> context,
                             std::shared_ptr<const NameSet> hidden_list);
  // A listing that read the whole folder forgets the entries of the kinds it
  // looked for (flags) that it did not see.
  void EndListing(std::uint32_t listing, SHCONTF flags);
  std::shared_ptr<const FsFolderContext> Context();
  bool IsHiddenName(std::string_view name);
  std::shared_ptr<const NameSet> HiddenList();

  // The attributes of one item of this folder, of those asked for.
  HRESULT AttributesOf(LPCITEMIDLIST item, SFGAOF asked, SFGAOF* out);

  const std::string host_path_;
  const std::string windows_path_;
  std::mutex mutex_;
  RecordMap records_;
  std::shared_ptr<const FsFolderContext> context_;
  std::shared_ptr<const NameSet> hidden_list_;  // read when first needed
  std::uint32_t listings_ = 0;
};

}  // namespace shellns
