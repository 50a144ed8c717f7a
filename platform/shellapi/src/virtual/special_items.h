// The virtual items the desktop and Computer show beside their own entries.
// Each is one provider; a new virtual folder is one more row in the tables
// of special_items.cpp.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "items/folder_base.h"
#include "winapi/com_ptr.h"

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
  virtual const char* IconName(bool open) const = 0;
  virtual HRESULT Bind(ComPtr<NamespaceFolder>* folder) const = 0;
};

// A special item whose texts never change and that opens a new folder on
// each bind: most rows are one.
class FixedSpecialItem : public SpecialItem {
 public:
  struct Texts {
    BYTE kind;
    const char* name;
    const char* parsing_name;
    const char* icon;
  };
  using Factory = ComPtr<NamespaceFolder> (*)();

  FixedSpecialItem(Texts texts, Factory create,
                   SFGAOF attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER)
      : texts_(texts), create_(create), attributes_(attributes) {}

  BYTE Kind() const override { return texts_.kind; }
  std::string Name() const override { return texts_.name; }
  std::string ParsingName() const override { return texts_.parsing_name; }
  SFGAOF Attributes() const override { return attributes_; }
  const char* IconName(bool) const override { return texts_.icon; }
  HRESULT Bind(ComPtr<NamespaceFolder>* folder) const override {
    *folder = create_();
    return S_OK;
  }

 private:
  const Texts texts_;
  const Factory create_;
  const SFGAOF attributes_;
};

// A factory for FixedSpecialItem.
template <class Folder>
ComPtr<NamespaceFolder> NewFolder() {
  return ComPtr<NamespaceFolder>::Adopt(new Folder);
}

using SpecialItemTable = std::span<const SpecialItem* const>;

// In the order they are listed and sorted.
SpecialItemTable DesktopSpecialItems();
SpecialItemTable ComputerSpecialItems();
// The row of that kind, with its position; nullptr when there is none.
const SpecialItem* FindSpecialItem(SpecialItemTable table, BYTE kind, int* index = nullptr);
// The item as a one-item list's bytes.
std::string SpecialItemBytes(const SpecialItem& item);
// Adds the bytes of the table's present items, in its order.
void AppendPresentItems(SpecialItemTable table, std::vector<std::string>* items);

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
