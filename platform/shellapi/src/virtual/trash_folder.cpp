// The Trash on the desktop: what the user deleted, under its original name.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <unordered_map>

#include "fs/dir_stream.h"
#include "fs/fs_icons.h"
#include "fs/fs_items.h"
#include "items/natural_compare.h"
#include "virtual/link_targets.h"
#include "virtual/source_folder.h"
#include "virtual/sources/trash_source.h"
#include "virtual/special_items.h"

namespace shellns {
namespace {

constexpr const char* kTrashParsingName = "::{645FF040-5081-101B-9F08-00AA002F954E}";

// CompareEntries takes these as its column; the name column has no branch there and goes straight
// to the name order.
enum Column : LPARAM { kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3 };

class TrashFolder final : public SourceFolder<TrashEntry> {
 public:
  TrashFolder() : SourceFolder(kTrashEntryItem), trash_dir_(HomeTrashDir()) {}

 protected:
  std::string SourceKey() const override { return trash_dir_; }
  std::vector<TrashEntry> ReadSource() override {
    // Sizes are kept by file name, and a later entry may reuse a name, so they are dropped before
    // each new reading.
    sizes_.clear();
    return ReadTrash(trash_dir_);
  }
  std::string_view KeyOf(const TrashEntry& entry) const override { return entry.file_name; }
  bool IsFolder(const TrashEntry& entry) const override { return entry.is_folder; }
  HRESULT EntrySubject(const TrashEntry& entry, MenuSubject* subject) override {
    subject->kind = SubjectKind::kTrashEntry;
    subject->path = PathOf(entry.file_name);
    subject->is_folder = entry.is_folder;
    subject->key = entry.file_name;
    subject->trash_dir = trash_dir_;
    subject->original_path = entry.original_path;
    subject->deletion_time = entry.deletion_time;
    return S_OK;
  }

  std::string EntryName(const TrashEntry& entry, SHGDNF flags) override {
    if ((flags & (SHGDN_FORPARSING | SHGDN_FORADDRESSBAR)) == 0) {
      return DisplayBaseName(entry.original_path);
    }
    // For parsing, an entry is where it lies now.
    return TargetParsingName(PathOf(entry.file_name), flags, kTrashParsingName);
  }

  SFGAOF EntryAttributes(const TrashEntry& entry) override {
    // Only a folder's target is asked for attributes; a plain file gets none and costs no lookup.
    return entry.is_folder ? TargetAttributes(PathOf(entry.file_name)) : 0;
  }

  const char* EntryIcon(const TrashEntry& entry, bool open) override {
    if (entry.is_folder) return open ? "folder-open" : "folder";
    // The icon goes by the original name, as the name in files/ may differ from it.
    return IconForFile(BaseName(entry.original_path)).name;
  }

  // Folders first in every column, as in the folders they came from.
  int CompareEntries(LPARAM column, const TrashEntry* a, const TrashEntry* b) override {
    // A null entry sorts after a real one, and two nulls are equal; past this line both can be
    // dereferenced.
    if (a == nullptr || b == nullptr) return Order(a == nullptr, b == nullptr);
    // Negated because false sorts before true: a folder against a file compares 0 with 1 and comes
    // first.
    int order = Order(!a->is_folder, !b->is_folder);
    const std::string name_a = BaseName(a->original_path), name_b = BaseName(b->original_path);
    if (order == 0 && column == kSizeColumn) order = Order(SizeOf(*a), SizeOf(*b));
    // Order is still 0 here, so both are folders or both are files, and testing a alone is enough.
    if (order == 0 && column == kTypeColumn && !a->is_folder) {
      order = TypeNameForFile(name_a).compare(TypeNameForFile(name_b));
    }
    if (order == 0 && column == kDateColumn) order = Order(a->deletion_time, b->deletion_time);
    // Ties in the chosen column fall back to the name; two folders ordered by size, both 0, end up
    // here.
    return order != 0 ? order : NaturalCompare(name_a, name_b);
  }

  // A trashed folder opens as the folder inside the Trash.
  HRESULT BindEntry(std::string_view key, ComPtr<NamespaceFolder>* folder) override {
    // PathOf joins the key into a path as it stands, so the name check has to come before it.
    if (!IsEntryName(key)) return E_INVALIDARG;
    return BindTarget(PathOf(key), folder);
  }

 private:
  std::string PathOf(std::string_view file_name) const {
    return trash_dir_ + "/files/" + std::string(file_name);
  }

  // Bytes; 0 for folders. Asked only when ordering by size, so a listing
  // needs no stat per entry; kept until the folder reads the Trash again.
  std::uint64_t SizeOf(const TrashEntry& entry) {
    if (entry.is_folder) return 0;
    // Only a newly added name is looked up with lstat, which gives a link's own size. If that
    // fails the 0 stays, and later comparisons see the same value without trying again, so one
    // sort never sees an entry's size change.
    const auto [it, added] = sizes_.try_emplace(entry.file_name, 0);
    struct stat st;
    if (added && lstat(PathOf(entry.file_name).c_str(), &st) == 0) {
      it->second = static_cast<std::uint64_t>(st.st_size);
    }
    return it->second;
  }

  const std::string trash_dir_;
  std::unordered_map<std::string, std::uint64_t> sizes_;
};

// Stops at the first real name, so a full Trash costs no more than a nearly empty one. It looks in
// files/ alone: an entry without a usable info file counts here though ReadTrash leaves it out. A
// folder that can't be opened counts as empty.
bool TrashHasEntries() {
  DirPtr dir(opendir((HomeTrashDir() + "/files").c_str()));
  if (!dir) return false;
  while (const dirent* d = readdir(dir.get())) {
    if (!IsSelfOrParent(d->d_name)) return true;
  }
  return false;
}

class TrashRow final : public FixedSpecialItem {
 public:
  TrashRow()
      : FixedSpecialItem({kTrashItem, "Trash", kTrashParsingName, "user-trash"},
                         NewFolder<TrashFolder>) {}
  const char* IconName(bool open) const override {
    // Checked anew at each call, so the icon follows the Trash as it fills and empties; open makes
    // no difference to either icon.
    return TrashHasEntries() ? "user-trash-full" : FixedSpecialItem::IconName(open);
  }
};

}  // namespace

const SpecialItem& TrashItem() {
  // Built on the first call and kept until the program ends, so the special item tables can hold
  // its address.
  static const TrashRow row;
  return row;
}

}  // namespace shellns
