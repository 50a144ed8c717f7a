// Menus as data: shell context menus fill them, the window system shows them
// (TrackPopupMenu lives with the widget back ends). Not locked: menus are
// made and used on the thread that runs the windows.
#pragma once

#include <string>

#include "winapi/types.h"
#include "winapi/winapi_api.h"

NESTORA_WINAPI_API_BEGIN

constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_POPUP = 0x10;
constexpr UINT MF_BYPOSITION = 0x400;
constexpr UINT MF_SEPARATOR = 0x800;
constexpr UINT MF_DEFAULT = 0x1000;

HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hmenu);
// uIDNewItem is the command identifier, or the submenu's HMENU with MF_POPUP
// (the menu then owns the submenu).
BOOL InsertMenuA(HMENU hmenu, UINT uPosition, UINT uFlags, std::uintptr_t uIDNewItem,
                 LPCSTR lpNewItem);
BOOL AppendMenuA(HMENU hmenu, UINT uFlags, std::uintptr_t uIDNewItem, LPCSTR lpNewItem);
int GetMenuItemCount(HMENU hmenu);
// The command identifier at a position; -1 (as UINT) for a submenu or none.
UINT GetMenuItemID(HMENU hmenu, int nPos);
UINT GetMenuState(HMENU hmenu, UINT uId, UINT uFlags);
HMENU GetSubMenu(HMENU hmenu, int nPos);
std::string GetMenuText(HMENU hmenu, int nPos);
// A freedesktop icon name shown beside an item (an application's icon in
// Open With); uItem as for GetMenuState. Empty for none.
BOOL SetMenuItemIconName(HMENU hmenu, UINT uItem, UINT uFlags, LPCSTR icon);
std::string GetMenuItemIconName(HMENU hmenu, int nPos);
// How many menus are alive; tests check every menu made was destroyed.
int MenusAlive();

NESTORA_WINAPI_API_END
