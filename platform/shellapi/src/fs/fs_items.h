// Reading and making the items of file-system folders.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "items/item_kinds.h"
#include "items/item_lists.h"
#include "shellapi/types.h"

namespace shellns {

// Whether bytes can name an entry of a folder: a name that could lead out of
// it ("..", "a/b") is never taken from an item.
inline bool IsEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Eight bytes at a time: names are short, and every question about an item
  // checks its name again.
  const auto holds_zero = [](std::uint64_t w) {
    return ((w - 0x0101010101010101u) & ~w & 0x8080808080808080u) != 0;
  };
  const auto clean = [&](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return !holds_zero(w) && !holds_zero(w ^ 0x2F2F2F2F2F2F2F2Fu);  // '/'
  };
  const std::size_t n = name.size();
  if (n < 8) {
    for (const char c : name) {
      if (c == '/' || c == '\0') return false;
    }
    return true;
  }
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    if (!clean(name.data() + i)) return false;
  }
  return clean(name.data() + n - 8);  // the last eight, overlapping
}

// The name bytes of the first item, whatever its kind.
inline std::string_view RawFsItemName(LPCITEMIDLIST pidl) { return ItemPayload(pidl); }

// True when the list's first item was made by a file-system folder and
// names an entry.
inline bool IsFsItem(LPCITEMIDLIST pidl) {
  const BYTE kind = KindOf(pidl);
  return (kind == kFsFolderItem || kind == kFsFileItem) && IsEntryName(RawFsItemName(pidl));
}

// The name bytes of the first item; empty unless IsFsItem.
inline std::string_view FsItemName(LPCITEMIDLIST pidl) {
  return IsFsItem(pidl) ? RawFsItemName(pidl) : std::string_view{};
}

// A new one-item list from the shell allocator; nullptr when out of memory or
// when the name does not fit an item.
LPITEMIDLIST MakeFsItem(std::string_view name, bool folder);
}  // namespace shellns
