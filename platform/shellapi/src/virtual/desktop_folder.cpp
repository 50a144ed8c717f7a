/*
 * Implements the folder behind the empty list, which mixes rows of a fixed item table with the
 * entries of one real directory. File-system items are handed to the folder that Directory()
 * finds, while virtual items are looked up by kind through SpecialOf and answer for themselves. An
 * empty list means the desktop itself, so the name, attribute, icon and subject methods test for
 * it before any lookup. Parsing turns text into an absolute list: "::" names are matched against
 * the table, and drive paths are parsed by a Computer folder and joined behind Computer's own
 * item.
 */
#include "virtual/desktop_folder.h"

#include <algorithm>
#include <cctype>

#include "com/utf_conversions.h"
#include "desktop/drive_map.h"
#include "desktop/folder_places.h"
#include "desktop/xdg_dirs.h"
#include "fs/fs_folder.h"
#include "fs/fs_items.h"
#include "items/item_enumerator.h"
#include "items/item_kinds.h"
#include "items/item_lists.h"
#include "virtual/computer_folder.h"
#include "virtual/special_items.h"
#include "virtual/virtual_folder.h"

namespace shellns {
namespace {

// Passing both ends makes std::equal compare lengths too, so a prefix does not match. The casts
// matter because tolower is undefined for negative values, which plain char can give for bytes
// above 0x7f.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

class DesktopFolder final : public VirtualFolder {
 public:
  HRESULT ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPWSTR pszDisplayName, ULONG* pchEaten,
                           LPITEMIDLIST* ppidl, ULONG* pdwAttributes) override;
  HRESULT EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenum) override;

 protected:
  // Null for a virtual item, and also for a file-system item when the desktop directory lies
  // outside every drive.
  ComPtr<NamespaceFolder> HolderOf(LPCITEMIDLIST item) override {
    return IsFsItem(item) ? Directory() : nullptr;
  }
  HRESULT BindItem(LPCITEMIDLIST item, ComPtr<NamespaceFolder>* folder) override;
  HRESULT ItemName(LPCITEMIDLIST item, SHGDNF flags, std::string* name) override;
  HRESULT ItemAttributes(LPCITEMIDLIST item, bool validate, SFGAOF* attrs) override;
  const char* ItemIconName(LPCITEMIDLIST item, bool open) override;
  int ItemRank(LPCITEMIDLIST item) override;
  HRESULT ItemSubject(LPCITEMIDLIST item, MenuSubject* subject) override;

 private:
  // Null both for file-system items and for kinds the table does not hold, so callers need one
  // check for the two cases.
  static const SpecialItem* SpecialOf(LPCITEMIDLIST item, int* index = nullptr) {
    return IsFsItem(item) ? nullptr : FindSpecialItem(DesktopSpecialItems(), KindOf(item), index);
  }

  // The desktop directory's folder; null when it lies outside every drive.
  // Found on first use: most calls (icons, paths) go through Computer.
  ComPtr<NamespaceFolder> Directory() {
    // The flag records the search, not its success: a directory outside every drive leaves
    // directory_ null and is not looked for again by this object.
    if (!directory_found_) {
      directory_found_ = true;
      std::string host = XdgUserDir("DESKTOP");
      if (auto windows = HostToWindowsPath(*Drives(), host)) {
        directory_ = CreateFsFolder(std::move(host), std::move(*windows));
      }
    }
    return directory_;
  }

  bool directory_found_ = false;
  ComPtr<NamespaceFolder> directory_;
};

HRESULT DesktopFolder::ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPWSTR pszDisplayName,
                                        ULONG* pchEaten, LPITEMIDLIST* ppidl,
                                        ULONG* pdwAttributes) {
  // The result is cleared before the other checks, so the early returns below leave null and not a
  // stale pointer.
  if (ppidl == nullptr) return E_POINTER;
  *ppidl = nullptr;
  if (pszDisplayName == nullptr) return E_INVALIDARG;
  const std::string name = Utf8FromWide(pszDisplayName);
  OwnedList result;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  if (name.rfind("::", 0) == 0) {
    // A virtual folder by its parsing name.
    const auto& table = DesktopSpecialItems();
    // An item that is not present is skipped, so its name fails with the same error as an unknown
    // one.
    auto row = std::find_if(table.begin(), table.end(), [&](const SpecialItem* item) {
      return item->Present() && SameIgnoringCase(item->ParsingName(), name);
    });
    if (row == table.end()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    result.reset(AllocList(SpecialItemBytes(**row)));
  } else if (name.size() >= 2 && IsPathSeparator(name[0]) && IsPathSeparator(name[1])) {
    return HRESULT_FROM_WIN32(ERROR_BAD_NETPATH);  // no network yet
  } else if (name.size() >= 2 && name[1] == ':') {
    // Computer gets the whole text, drive letter included, and answers a list relative to itself.
    // The two null arguments are left for AnswerParse, which gets the caller's pointers together
    // with the joined list.
    LPITEMIDLIST below = nullptr;
    if (HRESULT hr = CreateComputerFolder()->ParseDisplayName(hwnd, pbc, pszDisplayName, nullptr,
                                                              &below, nullptr);
        FAILED(hr)) {
      return hr;
    }
    // Owned before the next allocation, so the list is released even when Computer's item cannot
    // be made.
    OwnedList drive_items(below);
    OwnedList computer(AllocList(SpecialItemBytes(ComputerItem())));
    if (computer) result.reset(JoinItems(computer.get(), drive_items.get()));
  } else {
    return E_INVALIDARG;
  }
  // Catches a null from AllocList or JoinItems in either branch above.
  if (!result) return E_OUTOFMEMORY;
  // The length is counted in the caller's UTF-16 units, not in bytes of the UTF-8 copy: "C:\é" has
  // 4 units but 5 bytes.
  return AnswerParse(std::move(result), std::u16string_view(pszDisplayName).size(), pchEaten, ppidl,
                     pdwAttributes);
}

HRESULT DesktopFolder::EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenum) {
  if (ppenum == nullptr) return E_POINTER;
  std::vector<std::string> items;
  // The virtual items are listed only when folders are asked for; the directory gets the same
  // flags and applies them to its own entries.
  if (grfFlags & SHCONTF_FOLDERS) {
    AppendPresentItems(DesktopSpecialItems(), &items);
  }
  // A missing desktop directory leaves the virtual items alone.
  ComPtr<IEnumIDList> entries;
  ComPtr<NamespaceFolder> directory = Directory();
  // A failed listing is dropped and not returned, so the virtual items still appear.
  if (directory && FAILED(directory->EnumObjects(hwnd, grfFlags, entries.Put()))) {
    entries = nullptr;
  }
  *ppenum = CreateItemEnumerator(std::move(items), std::move(entries)).Detach();
  return S_OK;
}

// File-system items end in E_INVALIDARG here, because SpecialOf gives null for them; their folder
// comes from HolderOf.
HRESULT DesktopFolder::BindItem(LPCITEMIDLIST item, ComPtr<NamespaceFolder>* folder) {
  const SpecialItem* special = SpecialOf(item);
  return special != nullptr ? special->Bind(folder) : E_INVALIDARG;
}

HRESULT DesktopFolder::ItemName(LPCITEMIDLIST item, SHGDNF flags, std::string* name) {
  const bool parsing = (flags & SHGDN_FORPARSING) != 0;
  if (IsEmptyList(item)) {
    // As for parsing, the desktop is its directory when it has one.
    auto path = parsing ? DesktopDirectoryPath() : std::nullopt;
    *name = path ? *path : "Desktop";
    return S_OK;
  }
  const SpecialItem* special = SpecialOf(item);
  if (special == nullptr) return E_INVALIDARG;
  *name = parsing ? special->ParsingName() : special->Name();
  // Documents, for one, has an empty parsing name when its folder cannot be located, and that
  // becomes an error here, not a blank name.
  return name->empty() ? HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) : S_OK;
}

HRESULT DesktopFolder::ItemAttributes(LPCITEMIDLIST item, bool validate, SFGAOF* attrs) {
  if (IsEmptyList(item)) {
    *attrs = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    return S_OK;
  }
  const SpecialItem* special = SpecialOf(item);
  if (special == nullptr) return E_INVALIDARG;
  // Without validate, an item that is gone still answers its attributes.
  if (validate && !special->Present()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  *attrs = special->Attributes();
  return S_OK;
}

const char* DesktopFolder::ItemIconName(LPCITEMIDLIST item, bool open) {
  if (IsEmptyList(item)) return "user-desktop";
  const SpecialItem* special = SpecialOf(item);
  return special != nullptr ? special->IconName(open) : nullptr;
}

int DesktopFolder::ItemRank(LPCITEMIDLIST item) {
  // The virtual items in their table's order, then the directory's entries.
  const int entries = static_cast<int>(DesktopSpecialItems().size());
  // With five table rows, for example, virtual items rank 0 to 4, each directory entry 5 and an
  // unknown kind 6. Entries share one rank, so it does not order them among themselves.
  if (IsFsItem(item)) return entries;
  int index = 0;
  return SpecialOf(item, &index) != nullptr ? index : entries + 1;
}

HRESULT DesktopFolder::ItemSubject(LPCITEMIDLIST item, MenuSubject* subject) {
  if (IsEmptyList(item)) {
    if (!DesktopDirectoryPath()) return E_NOTIMPL;
    subject->kind = SubjectKind::kDesktop;
    subject->name = "Desktop";
    // The host path from the XDG settings, not the Windows spelling that ItemName answers for
    // parsing.
    subject->path = XdgUserDir("DESKTOP");
    return S_OK;
  }
  switch (KindOf(item)) {
    case kComputerItem:
      return ComputerSubject(subject);
    case kTrashItem:
      return TrashSubject(subject);
    case kDocumentsItem:
      subject->kind = SubjectKind::kFolder;
      subject->is_folder = true;
      subject->name = DocumentsItem().Name();
      subject->path = XdgUserDir("DOCUMENTS");
      // The fields are filled in before presence is tested, so they count only when S_OK comes
      // back.
      return DocumentsItem().Present() ? S_OK : HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    default:
      return E_NOTIMPL;
  }
}

}  // namespace

// Each call makes a new folder, so a directory found by one is not remembered by the next.
ComPtr<NamespaceFolder> CreateDesktopFolder() {
  return ComPtr<NamespaceFolder>::Adopt(new DesktopFolder);
}

KeptIcon DesktopListIcon(LPCITEMIDLIST pidl, bool open) {
  // Computer's item binds a new Computer folder: ask it without one.
  if (KindOf(pidl) == kComputerItem && !IsSingleItem(pidl)) {
    // Computer's item alone does not come this way: it has nothing below it and is answered by the
    // desktop folder.
    return ComputerListIcon(NextItem(pidl), open);
  }
  // The temporary folder lives until the end of this statement, so KeepIcon gets the name while
  // the folder still exists.
  return KeepIcon(CreateDesktopFolder()->IconName(pidl, open));
}

}  // namespace shellns
