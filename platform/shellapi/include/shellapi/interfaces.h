// The shell's interfaces: allocator, folders, item enumerators and context
// menus.
#pragma once

#include "shellapi/shellapi_api.h"
#include "shellapi/types.h"
#include "winapi/unknown.h"

NESTORA_SHELLAPI_API_BEGIN

struct IMalloc : IUnknown {
  static constexpr const IID& iid = IID_IMalloc;
  virtual void* Alloc(std::size_t cb) = 0;
  virtual void* Realloc(void* pv, std::size_t cb) = 0;
  virtual void Free(void* pv) = 0;
  // Size of a block of this allocator's; -1 cast to size_t for others.
  virtual std::size_t GetSize(void* pv) = 0;
  // 1 for a block of this allocator's, 0 for any other pointer, -1 for null.
  virtual int DidAlloc(void* pv) = 0;

 protected:
  ~IMalloc() = default;
};

struct IEnumIDList : IUnknown {
  static constexpr const IID& iid = IID_IEnumIDList;
  // Hands out up to celt relative lists, each from the allocator; S_FALSE
  // when fewer than celt were left.
  virtual HRESULT Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;

 protected:
  ~IEnumIDList() = default;
};

// An enumerator whose items come out in the order its folder's CompareIDs
// gives for one column, but for the first, which may belong anywhere: a view
// sorted by that column need only place that one.
struct IOrderedEnumIDList : IEnumIDList {
  static constexpr const IID& iid = IID_IOrderedEnumIDList;
  // S_OK with the column (CompareIDs' lParam) whose ascending order every
  // pass hands out the items after its first in; S_FALSE when there is no
  // such column.
  virtual HRESULT GetOrderColumn(LPARAM* column) = 0;

 protected:
  ~IOrderedEnumIDList() = default;
};

struct IShellFolder : IUnknown {
  static constexpr const IID& iid = IID_IShellFolder;
  // Lists passed in are relative to this folder and may have several items
  // unless a method says otherwise.
  virtual HRESULT ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPWSTR pszDisplayName,
                                   ULONG* pchEaten, LPITEMIDLIST* ppidl,
                                   ULONG* pdwAttributes) = 0;
  virtual HRESULT EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenum) = 0;
  virtual HRESULT BindToObject(LPCITEMIDLIST pidl, IBindCtx* pbc, REFIID riid,
                               void** ppv) = 0;
  // Low 16 bits of the answer: 0 same, 1 after, 0xFFFF before.
  virtual HRESULT CompareIDs(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) = 0;
  virtual HRESULT GetAttributesOf(UINT cidl, LPCITEMIDLIST* apidl, SFGAOF* rgfInOut) = 0;
  virtual HRESULT GetUIObjectOf(HWND hwndOwner, UINT cidl, LPCITEMIDLIST* apidl,
                                REFIID riid, UINT* rgfReserved, void** ppv) = 0;
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST pidl, SHGDNF uFlags, STRRET* pName) = 0;
  virtual HRESULT SetNameOf(HWND hwnd, LPCITEMIDLIST pidl, LPCWSTR pszName, SHGDNF uFlags,
                            LPITEMIDLIST* ppidlOut) = 0;

 protected:
  ~IShellFolder() = default;
};

struct IContextMenu : IUnknown {
  static constexpr const IID& iid = IID_IContextMenu;
  // Inserts the item's commands at indexMenu with identifiers from
  // idCmdFirst; the answer's low word is the number of identifiers used.
  virtual HRESULT QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst,
                                   UINT idCmdLast, UINT uFlags) = 0;
  virtual HRESULT InvokeCommand(CMINVOKECOMMANDINFO* pici) = 0;
  virtual HRESULT GetCommandString(std::uintptr_t idCmd, UINT uType, UINT* pReserved,
                                   char* pszName, UINT cchMax) = 0;

 protected:
  ~IContextMenu() = default;
};
constexpr UINT GCS_VERBA = 0x0;
constexpr UINT GCS_HELPTEXTA = 0x1;

NESTORA_SHELLAPI_API_END
