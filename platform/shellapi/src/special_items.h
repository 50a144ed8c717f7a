// The virtual items the desktop and Computer show beside their own entries.
// Each is one provider; a new virtual folder is one more row in the tables
// of special_items.cpp.
#pragma once

#include <span>
#include <string>

#include "folder_base.h"
#include "shellapi/com_ptr.h"

namespace shellns {

class SpecialItem {
 public:
  virtual ~SpecialItem() = default;
  // The item's one data byte (item_kinds.h).
  virtual BYTE Kind() const = 0;
  // Listed only while present (Documents only while its folder exists).
  virtual bool Present() const { return true; }
  virtual std::string Name() const = 0;
  // The SHGDN_FORPARSING name: a Windows path, or "::{...}" for a folder
  // without one.
  virtual std::string ParsingName() const = 0;
  virtual SFGAOF Attributes() const = 0;
  virtual std::string IconName(bool open) const = 0;
  virtual HRESULT Bind(ComPtr<NamespaceFolder>* folder) const = 0;
};

using SpecialItemTable = std::span<const SpecialItem* const>;

// In the order they are listed and sorted.
SpecialItemTable DesktopSpecialItems();
SpecialItemTable ComputerSpecialItems();
// The row of that kind, with its position; nullptr when there is none.
const SpecialItem* FindSpecialItem(SpecialItemTable table, BYTE kind, int* index = nullptr);
// The item as a one-item list's bytes.
std::string SpecialItemBytes(const SpecialItem& item);

// The providers, each in its own file.
const SpecialItem& ComputerItem();
const SpecialItem& DocumentsItem();
const SpecialItem& TrashItem();
const SpecialItem& RecentItem();
const SpecialItem& FavoritesItem();
const SpecialItem& NetworkItem();
const SpecialItem& PrintersItem();
const SpecialItem& SettingsItem();

}  // namespace shellns
