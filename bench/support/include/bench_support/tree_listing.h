// What the tree asks of a folder while it lists it, for the listing
// benchmarks: each item's attributes, validated, and its name. Header only:
// each benchmark calls the shell it links, shared library or objects.
#pragma once

#include "shellapi/shell.h"
#include "winapi/com_ptr.h"

// The tree's attributes, SFGAO_VALIDATE among them.
inline constexpr SFGAOF kTreeListingMask = 0xF70F0177;

// Lists the folder with flags as the tree does; the number of items whose
// attributes and name it gave, or -1 when it gave no listing.
inline int ListAsTheTree(IShellFolder* folder, SHCONTF flags) {
  IMalloc* malloc = nullptr;
  SHGetMalloc(&malloc);
  ComPtr<IEnumIDList> e;
  if (folder == nullptr || folder->EnumObjects(nullptr, flags, e.Put()) != S_OK) return -1;
  int n = 0;
  LPITEMIDLIST pidl = nullptr;
  ULONG got = 0;
  while (e->Next(1, &pidl, &got) == S_OK) {
    LPCITEMIDLIST item = pidl;
    SFGAOF attributes = kTreeListingMask;
    STRRET name;
    if (folder->GetAttributesOf(1, &item, &attributes) == S_OK &&
        folder->GetDisplayNameOf(pidl, SHGDN_NORMAL, &name) == S_OK) {
      ++n;
      if (name.uType == STRRET_WSTR) malloc->Free(name.pOleStr);
    }
    malloc->Free(pidl);
  }
  return n;
}
