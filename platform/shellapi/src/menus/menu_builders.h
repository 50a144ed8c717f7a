// The commands of each kind of item, one builder per family in its own file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menus/menu_commands.h"
#include "menus/menu_subject.h"
#include "winapi/window_services.h"

namespace shellns {

// Empty for a subject without commands.
std::vector<MenuCommand> CommandsFor(const MenuSubject& subject);

// file_menus.cpp
std::vector<MenuCommand> FileCommands(const MenuSubject& subject);
std::vector<MenuCommand> FolderCommands(const MenuSubject& subject);
// place_menus.cpp: drives, Computer, the desktop, mounts, settings panels.
std::vector<MenuCommand> PlaceCommands(const MenuSubject& subject);
// trash_menus.cpp
std::vector<MenuCommand> TrashCommands(const MenuSubject& subject);
std::vector<MenuCommand> TrashEntryCommands(const MenuSubject& subject);
// link_menus.cpp: recent items and bookmarks.
std::vector<MenuCommand> RecentCommands(const MenuSubject& subject);
std::vector<MenuCommand> FavoriteCommands(const MenuSubject& subject);
// printer_menus.cpp
std::vector<MenuCommand> PrinterCommands(const MenuSubject& subject);

// Shared pieces (file_menus.cpp).
// Open with the content type's default application, bold.
MenuCommand OpenCommand(const std::string& path, bool is_folder);
// Open With > each application registered for the type.
MenuCommand OpenWithCommand(const std::string& path);
MenuCommand CopyLocationCommand(const std::string& path);
// Properties of a file or folder; the extra facts come first.
MenuCommand PropertiesCommand(const std::string& title, std::function<std::vector<ItemFact>()> facts);

}  // namespace shellns
