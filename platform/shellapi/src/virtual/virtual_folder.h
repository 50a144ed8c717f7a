// The base of the folders whose own items are virtual (the desktop,
// Computer). A list of several items goes down through the folder bound from
// its first item, so these folders take absolute lists as well as their own.
#pragma once

#include <string>

#include "items/folder_base.h"
#include "menus/menu_subject.h"
#include "winapi/com_ptr.h"

namespace shellns {

class VirtualFolder : public NamespaceFolder {
 public:
  HRESULT BindToObject(LPCITEMIDLIST pidl, IBindCtx* pbc, REFIID riid, void** ppv) override;
  HRESULT CompareIDs(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) override;
  HRESULT GetAttributesOf(UINT cidl, LPCITEMIDLIST* apidl, SFGAOF* rgfInOut) override;
  HRESULT GetUIObjectOf(HWND hwndOwner, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid,
                        UINT* rgfReserved, void** ppv) override;
  HRESULT GetDisplayNameOf(LPCITEMIDLIST pidl, SHGDNF uFlags, STRRET* pName) override;
  HRESULT SetNameOf(HWND hwnd, LPCITEMIDLIST pidl, LPCWSTR pszName, SHGDNF uFlags,
                    LPITEMIDLIST* ppidlOut) override;
  const char* IconName(LPCITEMIDLIST child, bool open) override;

 protected:
  // The folder that holds an item which is not one of this folder's own
  // (the desktop's file-system entries live in the desktop directory's
  // folder); it gets the whole list. nullptr for own items.
  virtual ComPtr<NamespaceFolder> HolderOf(LPCITEMIDLIST) { return nullptr; }

  // Own items: only the list's first item is read; the empty list stands
  // for this folder itself. Each fails for an item it does not know.
  virtual HRESULT BindItem(LPCITEMIDLIST item, ComPtr<NamespaceFolder>* folder) = 0;
  virtual HRESULT ItemName(LPCITEMIDLIST item, SHGDNF flags, std::string* name) = 0;
  // All of the item's attributes; with validate, fails when it is gone.
  virtual HRESULT ItemAttributes(LPCITEMIDLIST item, bool validate, SFGAOF* attrs) = 0;
  virtual const char* ItemIconName(LPCITEMIDLIST item, bool open) = 0;
  // Lower ranks sort first; items of one holder share a rank and go by the
  // holder's order, own items of one rank by their bytes.
  virtual int ItemRank(LPCITEMIDLIST item) = 0;
  // What the context menu of an own item (the empty list: this folder) is
  // for; E_NOTIMPL for items without one.
  virtual HRESULT ItemSubject(LPCITEMIDLIST, MenuSubject*) { return E_NOTIMPL; }

 private:
  // Binds the first item and gives the list after it.
  HRESULT Descend(LPCITEMIDLIST pidl, ComPtr<NamespaceFolder>* folder, LPCITEMIDLIST* rest);
  HRESULT AttributesOfOne(LPCITEMIDLIST pidl, SFGAOF asked, SFGAOF* out);
};

}  // namespace shellns
