// Order of items: folders first in every column, then the column's value
// (folders have no size or type of their own), then the names in natural
// order.
#include <cstdint>

#include "fs/fs_folder_object.h"
#include "fs/fs_icons.h"
#include "fs/fs_items.h"
#include "items/compare_ids.h"
#include "items/natural_compare.h"

namespace shellns {
namespace {

enum Column : LPARAM { kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3 };

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

HRESULT FsFolder::CompareIDs(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) {
  const bool empty1 = IsEmptyList(pidl1), empty2 = IsEmptyList(pidl2);
  if (empty1 || empty2) return CompareAnswer(Order(!empty1, !empty2));
  if (!IsFsItem(pidl1) || !IsFsItem(pidl2)) return E_INVALIDARG;
  const std::string_view name1 = RawFsItemName(pidl1), name2 = RawFsItemName(pidl2);
  const bool folder1 = KindOf(pidl1) == kFsFolderItem, folder2 = KindOf(pidl2) == kFsFolderItem;

  int order = Order(!folder1, !folder2);
  const LPARAM column = lParam & SHCIDS_COLUMNMASK;
  if (order == 0 && ((column == kSizeColumn && !folder1) || column == kDateColumn)) {
    // Entries that are gone sort as empty and old.
    const auto value = [&](std::string_view name) {
      const Record* r = Stated(name, false);
      if (r == nullptr) return std::pair<std::int64_t, std::int64_t>(-1, 0);
      if (column == kSizeColumn) return std::pair<std::int64_t, std::int64_t>(r->entry.size, 0);
      return std::pair<std::int64_t, std::int64_t>(r->entry.mtime.tv_sec, r->entry.mtime.tv_nsec);
    };
    order = Order(value(name1), value(name2));
  } else if (order == 0 && column == kTypeColumn && !folder1) {
    order = TypeNameForFile(name1).compare(TypeNameForFile(name2));
    // Types without a name of their own ("unknown") still group by extension.
    if (order == 0) order = NaturalCompare(ExtensionOf(name1), ExtensionOf(name2));
  }
  if (order == 0) order = NaturalCompare(name1, name2);
  if (order != 0) return CompareAnswer(order);
  return CompareRests(pidl1, pidl2, [&](LPCITEMIDLIST rest1, LPCITEMIDLIST rest2) {
    return Child(name1)->CompareIDs(lParam, rest1, rest2);
  });
}

}  // namespace shellns
