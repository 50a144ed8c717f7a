// Menus as data. Handles are checked against the live set, so a stale or
// foreign handle fails the call instead of being followed.
#include <string>
#include <unordered_set>
#include <vector>

#include "winapi/menu.h"

// A menu owns its submenus through its items, and owner points back up. InsertMenuA sets both
// links together, so a tree can be freed from its top and walked from any depth upwards.
struct HMENU__ {
  struct Item {
    UINT flags;
    std::uintptr_t id;  // the command, or 0 for a submenu
    HMENU submenu;      // owned
    std::string text;
    std::string icon;
  };
  std::vector<Item> items;
  HMENU owner = nullptr;  // the menu this one is a submenu of
};

namespace {

// The bits stored with an item. MF_BYPOSITION is left out, as it only says how one call's position
// is to be read.
constexpr UINT kStateFlags =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_DEFAULT;
// The failure answer, with all bits set. AppendMenuA also passes it as a position past the end of
// the menu.
constexpr UINT kNotFound = static_cast<UINT>(-1);

std::unordered_set<HMENU> live;

bool IsLive(HMENU menu) { return menu != nullptr && live.count(menu) != 0; }

// Frees the submenus first, then the menu. The owner's item is not touched here, so DestroyMenu
// has to remove it beforehand.
void DestroyLocked(HMENU menu) {
  for (auto& item : menu->items) {
    if (item.submenu != nullptr) DestroyLocked(item.submenu);
  }
  live.erase(menu);
  delete menu;
}

// The menu and position of an item: by position in menu, or by command
// anywhere below it.
bool Find(HMENU menu, UINT which, UINT flags, HMENU* found, std::size_t* index) {
  if (flags & MF_BYPOSITION) {
    if (which >= menu->items.size()) return false;
    *found = menu;
    *index = which;
    return true;
  }
  // Depth first in item order, so of two items with the same command the first one met wins. An
  // item that opens a submenu is matched by position only.
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const auto& item = menu->items[i];
    if (item.submenu == nullptr && item.id == which) {
      *found = menu;
      *index = i;
      return true;
    }
    if (item.submenu != nullptr && Find(item.submenu, which, flags, found, index)) return true;
  }
  return false;
}

// The pointer goes into the items vector, so it holds only until that menu's items change.
const HMENU__::Item* ItemAt(HMENU menu, int pos) {
  if (!IsLive(menu) || pos < 0 || static_cast<std::size_t>(pos) >= menu->items.size()) {
    return nullptr;
  }
  return &menu->items[pos];
}

}  // namespace

HMENU CreatePopupMenu() {
  HMENU menu = new HMENU__;
  live.insert(menu);
  return menu;
}

BOOL DestroyMenu(HMENU hmenu) {
  if (!IsLive(hmenu)) return FALSE;
  // The owner's item goes before the menu is freed, or the owner would keep a dangling submenu.
  // Later items of the owner move up by one.
  if (HMENU owner = hmenu->owner) {
    std::erase_if(owner->items, [&](const HMENU__::Item& item) { return item.submenu == hmenu; });
  }
  DestroyLocked(hmenu);
  return TRUE;
}

BOOL InsertMenuA(HMENU hmenu, UINT uPosition, UINT uFlags, std::uintptr_t uIDNewItem,
                 LPCSTR lpNewItem) {
  if (!IsLive(hmenu)) return FALSE;
  HMENU target = hmenu;
  // By position in a menu of three items, 1 inserts before the second, while 3 or 7 appends.
  std::size_t index = hmenu->items.size();  // past the end appends
  if (!(uFlags & MF_BYPOSITION)) {
    // By command, the new item lands before the one found, so target may be a submenu deep below
    // hmenu.
    if (!Find(hmenu, uPosition, uFlags, &target, &index)) return FALSE;
  } else if (uPosition < index) {
    index = uPosition;
  }
  HMENU__::Item item{uFlags & kStateFlags, uIDNewItem, nullptr, {}, {}};
  if (uFlags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(uIDNewItem);
    // A submenu has one owner, and a menu never contains itself.
    if (!IsLive(sub) || sub->owner != nullptr) return FALSE;
    // Walks from the target up to the top menu. If A holds B, inserting A into B visits B, then A,
    // and fails.
    for (HMENU m = target; m != nullptr; m = m->owner) {
      if (m == sub) return FALSE;
    }
    // Linked only after every check has passed, so a refused call leaves both menus as they were.
    // From here on, destroying the target destroys sub too.
    sub->owner = target;
    item.submenu = sub;
    item.id = 0;
  }
  if (!(uFlags & MF_SEPARATOR) && lpNewItem != nullptr) item.text = lpNewItem;
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  return TRUE;
}

BOOL AppendMenuA(HMENU hmenu, UINT uFlags, std::uintptr_t uIDNewItem, LPCSTR lpNewItem) {
  return InsertMenuA(hmenu, kNotFound, uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

int GetMenuItemCount(HMENU hmenu) {
  return IsLive(hmenu) ? static_cast<int>(hmenu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hmenu, int nPos) {
  const auto* item = ItemAt(hmenu, nPos);
  return item == nullptr || item->submenu != nullptr ? kNotFound : static_cast<UINT>(item->id);
}

UINT GetMenuState(HMENU hmenu, UINT uId, UINT uFlags) {
  HMENU menu = nullptr;
  std::size_t index = 0;
  // The handle is checked before Find, which follows it at once.
  if (!IsLive(hmenu) || !Find(hmenu, uId, uFlags, &menu, &index)) return kNotFound;
  const auto& item = menu->items[index];
  // A submenu's state carries its item count in the high byte of the low word.
  if (item.submenu != nullptr) {
    // A submenu of three items gives 0x300 plus the low byte of its flags; flags above that byte
    // are not reported.
    return (static_cast<UINT>(item.submenu->items.size() & 0xFF) << 8) | (item.flags & 0xFF);
  }
  return item.flags;
}

// The submenu stays owned by hmenu.
HMENU GetSubMenu(HMENU hmenu, int nPos) {
  const auto* item = ItemAt(hmenu, nPos);
  return item != nullptr ? item->submenu : nullptr;
}

std::string GetMenuText(HMENU hmenu, int nPos) {
  const auto* item = ItemAt(hmenu, nPos);
  return item != nullptr ? item->text : std::string();
}

BOOL SetMenuItemIconName(HMENU hmenu, UINT uItem, UINT uFlags, LPCSTR icon) {
  HMENU menu = nullptr;
  std::size_t index = 0;
  if (!IsLive(hmenu) || !Find(hmenu, uItem, uFlags, &menu, &index)) return FALSE;
  menu->items[index].icon = icon != nullptr ? icon : "";
  return TRUE;
}

std::string GetMenuItemIconName(HMENU hmenu, int nPos) {
  const auto* item = ItemAt(hmenu, nPos);
  return item != nullptr ? item->icon : std::string();
}

// Submenus count as well, each being a menu of its own.
int MenusAlive() {
  return static_cast<int>(live.size());
}
