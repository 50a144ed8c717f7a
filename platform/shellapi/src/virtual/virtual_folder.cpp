/*
 * Sends a call about an item list to one of three places: the holder with the whole list, the
 * folder bound from the first item with the remaining items, or the Item methods that a derived
 * class supplies. The holder is asked before the list is split, because it needs the first item
 * still in place. An empty list stands for this folder itself, which binding and renaming refuse.
 * A bound folder may be of this kind too, so a long list is then worked off one item per level.
 */
#include "virtual/virtual_folder.h"

#include <algorithm>
#include <cstring>

#include "fs/fs_items.h"
#include "items/compare_ids.h"
#include "items/item_lists.h"
#include "items/rename_refusal.h"
#include "items/shell_text.h"

namespace shellns {

// The list must not be empty, so callers test that first. rest is set even when binding fails; it
// is a position within pidl, not a list to free.
HRESULT VirtualFolder::Descend(LPCITEMIDLIST pidl, ComPtr<NamespaceFolder>* folder,
                               LPCITEMIDLIST* rest) {
  *rest = NextItem(pidl);
  return BindItem(pidl, folder);
}

HRESULT VirtualFolder::BindToObject(LPCITEMIDLIST pidl, IBindCtx* pbc, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (IsEmptyList(pidl)) return E_INVALIDARG;
  if (auto holder = HolderOf(pidl)) return holder->BindToObject(pidl, pbc, riid, ppv);
  ComPtr<NamespaceFolder> folder;
  LPCITEMIDLIST rest = nullptr;
  if (HRESULT hr = Descend(pidl, &folder, &rest); FAILED(hr)) return hr;
  // Nothing is left to walk, so the bound folder is itself the target; passing it an empty list
  // would be refused by a folder of this class.
  if (IsEmptyList(rest)) return folder->QueryInterface(riid, ppv);
  return folder->BindToObject(rest, pbc, riid, ppv);
}

HRESULT VirtualFolder::CompareIDs(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) {
  const bool empty1 = IsEmptyList(pidl1), empty2 = IsEmptyList(pidl2);
  // An empty list sorts before a filled one, and two empty lists are equal: with only pidl1 empty
  // this orders 0 against 1.
  if (empty1 || empty2) return CompareAnswer(Order(!empty1, !empty2));
  const int rank1 = ItemRank(pidl1), rank2 = ItemRank(pidl2);
  // Must come before the holder is asked: equal ranks are what let the holder of pidl1 receive
  // both lists.
  if (rank1 != rank2) return CompareAnswer(Order(rank1, rank2));
  if (auto holder = HolderOf(pidl1)) return holder->CompareIDs(lParam, pidl1, pidl2);

  const std::string_view a = ItemData(pidl1), b = ItemData(pidl2);
  // A byte order, not one by display name: "ab" comes before "abc", and "B" before "a".
  if (int order = a.compare(b); order != 0) return CompareAnswer(order);
  return CompareRests(pidl1, pidl2, [&](LPCITEMIDLIST rest1, LPCITEMIDLIST rest2) {
    ComPtr<NamespaceFolder> folder;
    // The first items have equal bytes here, so the folder bound from pidl1 serves both rests.
    if (HRESULT hr = BindItem(pidl1, &folder); FAILED(hr)) return hr;
    return folder->CompareIDs(lParam, rest1, rest2);
  });
}

HRESULT VirtualFolder::AttributesOfOne(LPCITEMIDLIST pidl, SFGAOF asked, SFGAOF* out) {
  *out = asked;
  if (!IsEmptyList(pidl)) {
    if (auto holder = HolderOf(pidl)) return holder->GetAttributesOf(1, &pidl, out);
    if (!IsSingleItem(pidl)) {
      ComPtr<NamespaceFolder> folder;
      LPCITEMIDLIST rest = nullptr;
      if (HRESULT hr = Descend(pidl, &folder, &rest); FAILED(hr)) return hr;
      return folder->GetAttributesOf(1, &rest, out);
    }
  }
  SFGAOF all = 0;
  // Reached by a single own item or the empty list. The item reports everything it has, and the
  // mask then drops what was not asked: 0x6 reported for 0x5 asked gives 0x4.
  if (HRESULT hr = ItemAttributes(pidl, (asked & SFGAO_VALIDATE) != 0, &all); FAILED(hr)) {
    return hr;
  }
  *out = all & asked;
  return S_OK;
}

HRESULT VirtualFolder::GetAttributesOf(UINT cidl, LPCITEMIDLIST* apidl, SFGAOF* rgfInOut) {
  // Lists in one call may take different routes, so routing is done per list and not once for the
  // whole array.
  const auto attributes_of = [this](LPCITEMIDLIST pidl, SFGAOF asked, SFGAOF* attrs) {
    return AttributesOfOne(pidl, asked, attrs);
  };
  return CommonAttributes(cidl, apidl, rgfInOut, attributes_of);
}

HRESULT VirtualFolder::GetUIObjectOf(HWND hwndOwner, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid,
                                     UINT* rgfReserved, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (cidl == 0 || apidl == nullptr) return E_INVALIDARG;
  if (auto holder = HolderOf(apidl[0])) {
    // One object has to cover the whole selection, so a mix of held and own items is turned down
    // rather than split.
    const bool all_held =
        std::all_of(apidl, apidl + cidl, [&](LPCITEMIDLIST p) { return HolderOf(p) != nullptr; });
    if (!all_held) return E_NOTIMPL;
    return holder->GetUIObjectOf(hwndOwner, cidl, apidl, riid, rgfReserved, ppv);
  }
  if (cidl == 1 && !IsSingleItem(apidl[0]) && !IsEmptyList(apidl[0])) {
    ComPtr<NamespaceFolder> folder;
    LPCITEMIDLIST rest = nullptr;
    if (HRESULT hr = Descend(apidl[0], &folder, &rest); FAILED(hr)) return hr;
    return folder->GetUIObjectOf(hwndOwner, 1, &rest, riid, rgfReserved, ppv);
  }
  // Own items offer a context menu and nothing else, one item at a time. An empty list gets this
  // far and asks for the menu of this folder.
  if (cidl != 1 || !(riid == IID_IContextMenu)) return E_NOTIMPL;
  MenuSubject subject;
  if (HRESULT hr = ItemSubject(apidl[0], &subject); FAILED(hr)) return hr;
  return CreateContextMenu(std::move(subject), riid, ppv);
}

HRESULT VirtualFolder::GetDisplayNameOf(LPCITEMIDLIST pidl, SHGDNF uFlags, STRRET* pName) {
  if (pName == nullptr) return E_POINTER;
  if (!IsEmptyList(pidl)) {
    if (auto holder = HolderOf(pidl)) return holder->GetDisplayNameOf(pidl, uFlags, pName);
    if (!IsSingleItem(pidl)) {
      ComPtr<NamespaceFolder> folder;
      LPCITEMIDLIST rest = nullptr;
      if (HRESULT hr = Descend(pidl, &folder, &rest); FAILED(hr)) return hr;
      const HRESULT hr = folder->GetDisplayNameOf(rest, uFlags, pName);
      // Offsets count from the list the caller passed, not from the rest.
      if (SUCCEEDED(hr) && pName->uType == STRRET_OFFSET) {
        // With a first item of 20 bytes, offset 4 in the rest becomes 24 in pidl. Nested folders
        // each add their own first item on the way back.
        pName->uOffset += static_cast<UINT>(ItemSize(pidl));
      }
      return hr;
    }
  }
  std::string name;
  if (HRESULT hr = ItemName(pidl, uFlags, &name); FAILED(hr)) return hr;
  return SetStrRet(pName, name);
}

HRESULT VirtualFolder::SetNameOf(HWND hwnd, LPCITEMIDLIST pidl, LPCWSTR pszName, SHGDNF uFlags,
                                 LPITEMIDLIST* ppidlOut) {
  // Cleared before the first return, so a failed call leaves no stale pointer for the caller to
  // free.
  if (ppidlOut != nullptr) *ppidlOut = nullptr;
  if (IsEmptyList(pidl)) return E_INVALIDARG;
  if (auto holder = HolderOf(pidl)) return holder->SetNameOf(hwnd, pidl, pszName, uFlags, ppidlOut);
  if (IsSingleItem(pidl)) {
    // Virtual items keep their names.
    std::string shown;
    if (FAILED(ItemName(pidl, SHGDN_NORMAL, &shown))) return E_FAIL;
    return RefuseRename(hwnd, shown, "it cannot be renamed", E_FAIL);
  }
  ComPtr<NamespaceFolder> folder;
  LPCITEMIDLIST rest = nullptr;
  if (HRESULT hr = Descend(pidl, &folder, &rest); FAILED(hr)) return hr;
  LPITEMIDLIST renamed = nullptr;
  // The new list is requested only if the caller wants one; otherwise nothing would free it.
  if (HRESULT hr = folder->SetNameOf(hwnd, rest, pszName, uFlags, ppidlOut ? &renamed : nullptr);
      FAILED(hr)) {
    return hr;
  }
  if (ppidlOut == nullptr) return S_OK;
  // Relative to this folder, as the item came: the first item, then the rest.
  OwnedList first(CloneFirstItem(pidl));
  // Takes ownership of the folder's result, so it is freed on either outcome. For A, B, C with C
  // renamed to D, the folder of A returns B, D and the join gives A, B, D.
  OwnedList tail(renamed);
  *ppidlOut = first && tail ? JoinItems(first.get(), tail.get()) : nullptr;
  return *ppidlOut != nullptr ? S_OK : E_OUTOFMEMORY;
}

const char* VirtualFolder::IconName(LPCITEMIDLIST child, bool open) {
  if (IsEmptyList(child)) return ItemIconName(child, open);
  if (auto holder = HolderOf(child)) return holder->IconName(child, open);
  if (IsSingleItem(child)) return ItemIconName(child, open);
  // Each folder on the way answers for the rest of the list: file-system
  // folders name icons from the item bytes, so the way down costs no stat.
  ComPtr<NamespaceFolder> folder;
  // The bound folder is let go on return, so the name it gives must outlive it. A failed bind
  // gives nullptr, with no error code.
  LPCITEMIDLIST rest = nullptr;
  if (FAILED(Descend(child, &folder, &rest))) return nullptr;
  return folder->IconName(rest, open);
}

}  // namespace shellns
