// Settings under Computer: the desktop's settings panels.
#include "items/icon_names.h"
#include "items/natural_compare.h"
#include "virtual/source_folder.h"
#include "virtual/sources/settings_source.h"
#include "virtual/special_items.h"

namespace shellns {
namespace {

// Computer's parsing name followed by this folder's own, since Settings lies below Computer.
constexpr const char* kSettingsParsingName =
    "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}";
constexpr const char* kSettingsIcon = "preferences-system";

class SettingsFolder final : public SourceFolder<SettingsEntry> {
 public:
  SettingsFolder() : SourceFolder(kSettingsEntryItem) {}

 protected:
  std::string SourceKey() const override {
    std::string key;
    // The line break after each directory keeps the boundaries in the key: "ab", "c" and "a", "bc"
    // would otherwise look alike. The order of the directories counts as well.
    for (const std::string& dir : ApplicationDirs()) key += dir + '\n';
    return key;
  }
  std::vector<SettingsEntry> ReadSource() override {
    return ReadSettingsEntries(ApplicationDirs());
  }
  std::string_view KeyOf(const SettingsEntry& entry) const override { return entry.id; }
  bool IsFolder(const SettingsEntry&) const override { return false; }
  HRESULT EntrySubject(const SettingsEntry& entry, MenuSubject* subject) override {
    subject->kind = SubjectKind::kSettingsEntry;
    subject->path = entry.file;
    return S_OK;
  }

  std::string EntryName(const SettingsEntry& entry, SHGDNF flags) override {
    const bool parsing = (flags & (SHGDN_FORPARSING | SHGDN_FORADDRESSBAR)) != 0;
    if (!parsing) return entry.name;
    // Parsing uses the id, which is also the key, and not the shown name: two panels may show the
    // same name.
    if (flags & SHGDN_INFOLDER) return entry.id;
    return std::string(kSettingsParsingName) + "\\" + entry.id;
  }
  SFGAOF EntryAttributes(const SettingsEntry&) override { return 0; }
  const char* EntryIcon(const SettingsEntry& entry, bool) override {
    // The name is taken from KeepIcon because a pointer into entry.icon would die with the entry.
    // A panel without an icon gets the one of the Settings folder itself.
    return entry.icon.empty() ? kSettingsIcon : KeepIcon(entry.icon).name;
  }

  int CompareEntries(LPARAM, const SettingsEntry* a, const SettingsEntry* b) override {
    // A null entry sorts after a real one.
    if (a == nullptr || b == nullptr) return Order(a == nullptr, b == nullptr);
    return NaturalCompare(a->name, b->name);
  }
};

}  // namespace

const SpecialItem& SettingsItem() {
  static const FixedSpecialItem row(
      {kSettingsItem, "Settings", kSettingsParsingName, kSettingsIcon}, NewFolder<SettingsFolder>);
  return row;
}

}  // namespace shellns
