/*
 * Implements the Computer folder, which lists the drives and then the special items present. The
 * folder holds a snapshot of the drive map: parsing, binding, names and attributes all look drives
 * up in it, and only a new listing replaces it. What lies below a drive is handed to a file-system
 * folder made for the drive's root, and its items are joined behind the drive's own. For names,
 * attributes, icons and menu subjects an empty list stands for Computer itself.
 */
#include "virtual/computer_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "com/utf_conversions.h"
#include "desktop/drive_map.h"
#include "fs/fs_folder.h"
#include "items/item_enumerator.h"
#include "items/item_kinds.h"
#include "items/item_lists.h"
#include "virtual/special_items.h"
#include "virtual/virtual_folder.h"

namespace shellns {
namespace {

// Drives sort first, then the special items in their table's order.
constexpr int kDriveRank = 0;
// Far above any position in the special items' table, so items of unknown kind sort last.
constexpr int kUnknownRank = 1 << 20;

// The letter of a drive's item; '\0' (no drive's) for other items.
char DriveLetterOf(LPCITEMIDLIST item) {
  const std::string_view data = ItemData(item);
  // A drive's data is two bytes, the kind and then the letter, so the size is checked before
  // either is read.
  return data.size() == 2 && static_cast<BYTE>(data[0]) == kDriveItem ? data[1] : '\0';
}

std::string DriveRootName(char letter) { return {letter, ':', '\\'}; }

std::string DriveLabel(const Drive& drive) {
  const std::string suffix = std::string(" (") + drive.letter + ":)";
  const std::size_t slash = drive.root.rfind('/');
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole string.
  // "/media/USB" as E is labelled "USB (E:)"; a root of "/" leaves an empty base and becomes
  // "Local Disk".
  const std::string base = drive.root.substr(slash + 1);
  if (drive.letter == 'C' || base.empty()) return "Local Disk" + suffix;
  return base + suffix;
}

class ComputerFolder final : public VirtualFolder {
 public:
  HRESULT ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPWSTR pszDisplayName, ULONG* pchEaten,
                           LPITEMIDLIST* ppidl, ULONG* pdwAttributes) override;
  HRESULT EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenum) override;

 protected:
  HRESULT BindItem(LPCITEMIDLIST item, ComPtr<NamespaceFolder>* folder) override;
  HRESULT ItemName(LPCITEMIDLIST item, SHGDNF flags, std::string* name) override;
  HRESULT ItemAttributes(LPCITEMIDLIST item, bool validate, SFGAOF* attrs) override;
  const char* ItemIconName(LPCITEMIDLIST item, bool open) override;
  int ItemRank(LPCITEMIDLIST item) override;
  HRESULT ItemSubject(LPCITEMIDLIST item, MenuSubject* subject) override;

 private:
  // The drive an item names, in the map of the last listing; nullptr for
  // others.
  const Drive* DriveOf(LPCITEMIDLIST item) const {
    return FindDrive(*drives_, DriveLetterOf(item));
  }
  const SpecialItem* SpecialOf(LPCITEMIDLIST item, int* index = nullptr) const {
    // Drives are told apart by kind alone, so one whose letter has left the map is still not
    // looked for among the special items.
    return KindOf(item) == kDriveItem
               ? nullptr
               : FindSpecialItem(ComputerSpecialItems(), KindOf(item), index);
  }

  // Shared ownership keeps this map alive for as long as the folder uses it. Drive pointers found
  // in it must not be held across EnumObjects, which swaps the map.
  std::shared_ptr<const DriveMap> drives_ = Drives();
};

HRESULT ComputerFolder::ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPWSTR pszDisplayName,
                                         ULONG* pchEaten, LPITEMIDLIST* ppidl,
                                         ULONG* pdwAttributes) {
  if (ppidl == nullptr) return E_POINTER;
  *ppidl = nullptr;
  if (pszDisplayName == nullptr) return E_INVALIDARG;
  const std::string path = Utf8FromWide(pszDisplayName);
  // Accepts "C:" and "C:\..." but not "C:name", which has no separator after the colon.
  if (path.size() < 2 || path[1] != ':' || (path.size() > 2 && !IsPathSeparator(path[2]))) {
    return E_INVALIDARG;
  }
  const Drive* drive = FindDrive(*drives_, path[0]);
  if (drive == nullptr) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  // Built from the map's letter, not the typed one, so the list does not depend on how the letter
  // was written.
  OwnedList item(MakeItem(kDriveItem, std::string(1, drive->letter)));
  if (!item) return E_OUTOFMEMORY;

  // "C:", "C:\" and "C:\a\b\\" alike: the drive folder parses what is below.
  const std::size_t begin = path.find_first_not_of("\\/", 2);
  // For "C:\a\b\\" begin is 3 and end is 5, so "a\b" is passed on. When only separators follow the
  // colon, begin is npos and end goes unused.
  const std::size_t end = path.find_last_not_of("\\/");
  OwnedList result;
  if (begin == std::string::npos) {
    // With nothing below to parse, no other step would notice a missing root, so it is checked
    // here.
    struct stat st;
    if (stat(drive->root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    }
    result = std::move(item);
  } else {
    std::u16string below = WideFromUtf8(path.substr(begin, end + 1 - begin));
    LPITEMIDLIST items = nullptr;
    ComPtr<NamespaceFolder> root = CreateFsFolder(drive->root, DriveRootName(drive->letter));
    // The eaten count and attributes are not asked for here, as they would describe only the part
    // below the drive; AnswerParse gives them for the whole name.
    if (HRESULT hr = root->ParseDisplayName(hwnd, pbc, below.data(), nullptr, &items, nullptr);
        FAILED(hr)) {
      return hr;
    }
    OwnedList fs_items(items);
    // JoinItems builds a new list; the two parts stay with their owners and are freed on return.
    result.reset(JoinItems(item.get(), fs_items.get()));
    if (!result) return E_OUTOFMEMORY;
  }
  // The length is that of the caller's wide text, trailing separators included, not of the UTF-8
  // copy.
  return AnswerParse(std::move(result), std::u16string_view(pszDisplayName).size(), pchEaten, ppidl,
                     pdwAttributes);
}

HRESULT ComputerFolder::EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) {
  if (ppenum == nullptr) return E_POINTER;
  // A listing takes the drives of the moment: mounts come and go.
  drives_ = Drives();
  std::vector<std::string> items;
  // Everything here is a folder, so without this flag the caller gets an empty enumerator and
  // still S_OK.
  if (grfFlags & SHCONTF_FOLDERS) {
    // The first two bytes are the item's size, 4, low byte first and counting itself.
    for (const Drive& drive : *drives_) items.push_back({4, 0, char(kDriveItem), drive.letter});
    AppendPresentItems(ComputerSpecialItems(), &items);
  }
  *ppenum = CreateItemEnumerator(std::move(items), nullptr).Detach();
  return S_OK;
}

HRESULT ComputerFolder::BindItem(LPCITEMIDLIST item, ComPtr<NamespaceFolder>* folder) {
  if (const Drive* drive = DriveOf(item)) {
    *folder = CreateFsFolder(drive->root, DriveRootName(drive->letter));
    return S_OK;
  }
  if (const SpecialItem* special = SpecialOf(item)) return special->Bind(folder);
  return E_INVALIDARG;
}

HRESULT ComputerFolder::ItemName(LPCITEMIDLIST item, SHGDNF flags, std::string* name) {
  const bool parsing = (flags & SHGDN_FORPARSING) != 0;
  if (IsEmptyList(item)) {
    *name = parsing ? ComputerItem().ParsingName() : ComputerItem().Name();
  } else if (const Drive* drive = DriveOf(item)) {
    *name = parsing ? DriveRootName(drive->letter) : DriveLabel(*drive);
  } else if (const SpecialItem* special = SpecialOf(item)) {
    *name = parsing ? special->ParsingName() : special->Name();
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT ComputerFolder::ItemAttributes(LPCITEMIDLIST item, bool validate, SFGAOF* attrs) {
  if (IsEmptyList(item)) {
    *attrs = ComputerItem().Attributes();
    return S_OK;
  }
  if (const SpecialItem* special = SpecialOf(item)) {
    // Presence is checked only on request; otherwise the attributes of an absent item are still
    // given.
    if (validate && !special->Present()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    *attrs = special->Attributes();
    return S_OK;
  }
  const Drive* drive = DriveOf(item);
  // Reached by unknown kinds and by drives whose letter is not in the snapshot.
  if (drive == nullptr) return E_INVALIDARG;
  if (validate && access(drive->root.c_str(), F_OK) != 0) {
    return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  }
  *attrs =
      SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_CANLINK;
  // AT_EACCESS tests with the effective user, the one a write would run as, where plain access()
  // uses the real user.
  if (faccessat(AT_FDCWD, drive->root.c_str(), W_OK, AT_EACCESS) == 0) *attrs |= SFGAO_DROPTARGET;
  if (drive->removable) *attrs |= SFGAO_REMOVABLE;
  return S_OK;
}

const char* ComputerFolder::ItemIconName(LPCITEMIDLIST item, bool open) {
  if (IsEmptyList(item)) return ComputerItem().IconName(open);
  if (const Drive* drive = DriveOf(item)) {
    return drive->removable ? "drive-removable-media" : "drive-harddisk";
  }
  if (const SpecialItem* special = SpecialOf(item)) return special->IconName(open);
  return nullptr;
}

int ComputerFolder::ItemRank(LPCITEMIDLIST item) {
  if (KindOf(item) == kDriveItem) return kDriveRank;
  int index = 0;
  // The first special item has index 0 and so rank 1, right behind the drives, which all share
  // rank 0.
  return SpecialOf(item, &index) != nullptr ? kDriveRank + 1 + index : kUnknownRank;
}

HRESULT ComputerFolder::ItemSubject(LPCITEMIDLIST item, MenuSubject* subject) {
  if (IsEmptyList(item)) return ComputerSubject(subject);
  const Drive* drive = DriveOf(item);
  // Special items have no subject here, and neither has a drive missing from the snapshot.
  if (drive == nullptr) return E_NOTIMPL;
  subject->kind = SubjectKind::kDrive;
  subject->name = DriveLabel(*drive);
  // The host path, not the "C:\" form that names the drive in parsing.
  subject->path = drive->root;
  return S_OK;
}

}  // namespace

ComPtr<NamespaceFolder> CreateComputerFolder() {
  return ComPtr<NamespaceFolder>::Adopt(new ComputerFolder);
}

KeptIcon ComputerListIcon(LPCITEMIDLIST items, bool open) {
  // Below a drive the folder would bind a new file-system folder, whose
  // answer needs no folder at all.
  if (!IsSingleItem(items) && HasDrive(DriveLetterOf(items))) {
    // The drive's own item is skipped: for a list of C, a, b the question is about a, b.
    return FsListIcon(NextItem(items), open);
  }
  // The temporary folder lives until KeepIcon returns, and the result points to the image list's
  // own copy of the name, so nothing depends on the folder afterwards.
  return KeepIcon(CreateComputerFolder()->IconName(items, open));
}

}  // namespace shellns
