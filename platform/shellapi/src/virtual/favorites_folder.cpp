// Favorites on the desktop: the file manager's bookmarked folders, as links
// to them.
#include "virtual/link_targets.h"
#include "virtual/source_folder.h"
#include "virtual/sources/bookmarks_source.h"
#include "virtual/special_items.h"

namespace shellns {
namespace {

constexpr const char* kFavoritesParsingName = "::{BDA97387-8FB1-42B8-8445-8CADCEF38D98}";

class FavoritesFolder final : public SourceFolder<Bookmark> {
 public:
  FavoritesFolder() : SourceFolder(kFavoriteEntryItem) {}

 protected:
  std::string SourceKey() const override { return BookmarksFilePath(); }
  std::vector<Bookmark> ReadSource() override { return ReadFavorites(BookmarksFilePath()); }
  std::string KeyOf(const Bookmark& bookmark) const override { return bookmark.path; }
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
  SFGAOF EntryAttributes(const Bookmark& bookmark) override {
    return SFGAO_LINK | TargetAttributes(bookmark.path);
  }
  const char* EntryIcon(const Bookmark& bookmark, bool open) override {
    return TargetIcon(bookmark.path, true, open);
  }

  // The bookmarks file's order.
  int CompareEntries(LPARAM, const Bookmark* a, const Bookmark* b) override {
    if (a == nullptr || b == nullptr) return Order(a == nullptr, b == nullptr);
    return Order(PositionOf(*a), PositionOf(*b));
  }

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
