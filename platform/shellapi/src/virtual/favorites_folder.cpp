// Favorites on the desktop: the file manager's bookmarked folders, as links
// to them.
#include <cerrno>

#include "fs/fs_errors.h"
#include "virtual/link_targets.h"
#include "virtual/source_folder.h"
#include "virtual/sources/bookmarks_source.h"
#include "virtual/special_items.h"

namespace shellns {
namespace {

constexpr const char* kFavoritesParsingName = "::{BDA97387-8FB1-42B8-8445-8CADCEF38D98}";

// Entries are keyed by the bookmarked path, and both BindEntry and the renaming find their
// bookmark or folder by it. The label is for display, so changing it leaves the key alone.
class FavoritesFolder final : public SourceFolder<Bookmark> {
 public:
  FavoritesFolder() : SourceFolder(kFavoriteEntryItem) {}

 protected:
  std::string SourceKey() const override { return BookmarksFilePath(); }
  std::vector<Bookmark> ReadSource() override { return ReadFavorites(BookmarksFilePath()); }
  std::string_view KeyOf(const Bookmark& bookmark) const override { return bookmark.path; }
  bool IsFolder(const Bookmark&) const override { return true; }
  HRESULT EntrySubject(const Bookmark& bookmark, MenuSubject* subject) override {
    subject->kind = SubjectKind::kFavoriteEntry;
    subject->path = bookmark.path;
    subject->is_folder = true;
    return S_OK;
  }

  std::string EntryName(const Bookmark& bookmark, SHGDNF flags) override {
    if ((flags & (SHGDN_FORPARSING | SHGDN_FORADDRESSBAR)) == 0) {
      return bookmark.label.empty() ? DisplayBaseName(bookmark.path) : bookmark.label;
    }
    return TargetParsingName(bookmark.path, flags, kFavoritesParsingName);
  }
  // The bookmark's label can be renamed, not its folder.
  SFGAOF EntryAttributes(const Bookmark& bookmark) override {
    // The folder bits come from the target alone: when it is gone TargetAttributes gives 0, and
    // the entry stays a link that can be renamed.
    return SFGAO_LINK | SFGAO_CANRENAME | TargetAttributes(bookmark.path);
  }
  const char* EntryIcon(const Bookmark& bookmark, bool open) override {
    return TargetIcon(bookmark.path, true, open);
  }

  // The bookmarks file's order.
  int CompareEntries(LPARAM, const Bookmark* a, const Bookmark* b) override {
    // A null entry sorts after a real one, and two nulls are equal.
    if (a == nullptr || b == nullptr) return Order(a == nullptr, b == nullptr);
    return Order(PositionOf(*a), PositionOf(*b));
  }

  // The bookmark's label changes in the bookmarks file; its folder stays.
  HRESULT RenameEntry(const Bookmark& bookmark, const std::string& name,
                      std::string* reason) override {
    // The file keeps no blanks at the end of a line.
    std::string label = name;
    while (!label.empty() && (label.back() == ' ' || label.back() == '\t')) label.pop_back();
    // Tested after the trimming, so a name made of blanks alone is refused too.
    if (label.empty()) {
      *reason = "a name cannot be empty";
      return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    }
    // A line break inside a label would split its line in the file. The unsigned type matters for
    // UTF-8: byte 0xc3 as a signed char is -61, which would pass for a control character.
    for (const unsigned char c : label) {
      if (c < 0x20 || c == 0x7f) {
        *reason = "a name cannot contain control characters";
        return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
      }
    }
    for (const Bookmark& other : Entries()) {
      // Shown names are compared, so a label also clashes with an unlabelled bookmark that shows
      // its folder's name. The address test skips the bookmark itself, which holds only while the
      // argument is an element of Entries() and not a copy.
      if (&other != &bookmark && EntryName(other, SHGDN_NORMAL) == label) {
        *reason = RenameErrorText(EEXIST, label);
        return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
      }
    }
    // Leaves the file untouched when nothing would change on screen; confirming the folder name
    // shown for an unlabelled bookmark does not store it as a label.
    if (label == EntryName(bookmark, SHGDN_NORMAL)) return S_OK;
    if (int err = SetBookmarkLabel(BookmarksFilePath(), bookmark.path, label); err != 0) {
      *reason = err == ENOENT ? "the bookmark is no longer there" : RenameErrorText(err, label);
      return HResultFromErrno(err);
    }
    return S_OK;
  }

  // The bookmark may outlive its folder, so BindTarget looks again and fails when no folder is
  // there.
  HRESULT BindEntry(std::string_view key, ComPtr<NamespaceFolder>* folder) override {
    return BindTarget(std::string(key), folder);
  }
};

}  // namespace

const SpecialItem& FavoritesItem() {
  static const FixedSpecialItem row(
      {kFavoritesItem, "Favorites", kFavoritesParsingName, "user-bookmarks"},
      NewFolder<FavoritesFolder>);
  return row;
}

}  // namespace shellns
