/*
 * Holds the fixed rows of the desktop and Computer tables, and finds, encodes or lists items in
 * whichever table the caller passes.
 */
#include "virtual/special_items.h"

#include <array>

namespace shellns {

SpecialItemTable DesktopSpecialItems() {
  // The returned span only points into this array, which therefore has to outlive the call.
  static const std::array<const SpecialItem*, 6> rows = {&ComputerItem(),  &DocumentsItem(),
                                                         &TrashItem(),     &RecentItem(),
                                                         &FavoritesItem(), &NetworkItem()};
  return rows;
}

SpecialItemTable ComputerSpecialItems() {
  static const std::array<const SpecialItem*, 2> rows = {&PrintersItem(), &SettingsItem()};
  return rows;
}

const SpecialItem* FindSpecialItem(SpecialItemTable table, BYTE kind, int* index) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i]->Kind() == kind) {
      if (index != nullptr) *index = static_cast<int>(i);
      return table[i];
    }
  }
  return nullptr;
}

std::string SpecialItemBytes(const SpecialItem& item) {
  // A little-endian 16-bit size that counts itself, 3 in all, then the kind byte.
  return {3, 0, static_cast<char>(item.Kind())};
}

void AppendPresentItems(SpecialItemTable table, std::vector<std::string>* items) {
  for (const SpecialItem* item : table) {
    if (item->Present()) items->push_back(SpecialItemBytes(*item));
  }
}

}  // namespace shellns
