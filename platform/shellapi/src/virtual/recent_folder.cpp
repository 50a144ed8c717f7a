// Recent on the desktop: the files and folders the user used last, as links
// to them.
#include "virtual/link_targets.h"
#include "virtual/source_folder.h"
#include "virtual/sources/recent_source.h"
#include "virtual/special_items.h"

namespace shellns {
namespace {

constexpr const char* kRecentParsingName = "::{8E39BEA9-3DFC-4F69-AE2B-B6B2DA67543F}";

// Entries are keyed by path, and whether one is a folder is taken from the recent list, not from
// the disk. A target deleted since then is noticed only by the calls that look at it, such as
// BindTarget.
class RecentFolder final : public SourceFolder<RecentEntry> {
 public:
  RecentFolder() : SourceFolder(kRecentEntryItem) {}

 protected:
  std::string SourceKey() const override { return RecentFilePath(); }
  std::vector<RecentEntry> ReadSource() override { return ReadRecent(RecentFilePath()); }
  std::string_view KeyOf(const RecentEntry& entry) const override { return entry.path; }
  bool IsFolder(const RecentEntry& entry) const override { return entry.is_folder; }
  HRESULT EntrySubject(const RecentEntry& entry, MenuSubject* subject) override {
    subject->kind = SubjectKind::kRecentEntry;
    subject->path = entry.path;
    subject->is_folder = entry.is_folder;
    return S_OK;
  }

  std::string EntryName(const RecentEntry& entry, SHGDNF flags) override {
    if ((flags & (SHGDN_FORPARSING | SHGDN_FORADDRESSBAR)) == 0) return DisplayBaseName(entry.path);
    return TargetParsingName(entry.path, flags, kRecentParsingName);
  }
  SFGAOF EntryAttributes(const RecentEntry& entry) override {
    // Only folder entries look up their target; a file is a link and nothing more, and so is a
    // folder that is gone.
    return SFGAO_LINK | (entry.is_folder ? TargetAttributes(entry.path) : 0);
  }
  const char* EntryIcon(const RecentEntry& entry, bool open) override {
    return TargetIcon(entry.path, entry.is_folder, open);
  }

  // The most recent first.
  int CompareEntries(LPARAM, const RecentEntry* a, const RecentEntry* b) override {
    if (a == nullptr || b == nullptr) return Order(a == nullptr, b == nullptr);
    // The operands are swapped to sort downwards: times 200 for a and 100 for b give Order(100,
    // 200), which puts a first.
    return Order(b->time, a->time);
  }

  // File entries fail here too: BindTarget answers E_INVALIDARG for a target that is not a folder,
  // and a path error for a missing one.
  HRESULT BindEntry(std::string_view key, ComPtr<NamespaceFolder>* folder) override {
    return BindTarget(std::string(key), folder);
  }
};

}  // namespace

const SpecialItem& RecentItem() {
  static const FixedSpecialItem row(
      {kRecentItem, "Recent", kRecentParsingName, "document-open-recent"}, NewFolder<RecentFolder>);
  return row;
}

}  // namespace shellns
