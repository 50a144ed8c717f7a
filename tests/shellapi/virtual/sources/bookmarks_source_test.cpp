/*
 * Tests the two steps behind Favorites: ParseBookmarks turns the text into paths and labels
 * without looking at the disk, and ReadFavorites then keeps only the folders that exist. The first
 * tests pass text straight in; the others write real files through the fixture.
 */
#include "virtual/sources/bookmarks_source.h"

#include <gtest/gtest.h>

#include "fixtures/xdg_home_fixture.h"

namespace shellns {
// Found by the lookup of the vector's comparison.
bool operator==(const Bookmark& a, const Bookmark& b) {
  return a.path == b.path && a.label == b.label;
}
// GoogleTest calls this to show a Bookmark readably when a comparison fails.
void PrintTo(const Bookmark& b, std::ostream* os) { *os << b.path << " | " << b.label; }
}  // namespace shellns

namespace {

using shellns::Bookmark;
using shellns::ParseBookmarks;

TEST(ParseBookmarks, TakesLocalUrisAndTheirLabels) {
  const std::string text =
      "file:///home/me/Projects\n"
      "file:///home/me/My%20Music Music and more\n"
      "sftp://server/srv/data Remote\n"
      "file://otherhost/home/x Elsewhere\n"
      "file://localhost/srv/local\r\n"
      "\n"
      "   \n"
      "file:///bad%00name Bad\n"
      "not a uri\n"
      "file:///last/without/newline Last";
  // %20 becomes a space in the path, and the label is all that follows the first space. An empty
  // host and localhost are both local, and a trailing \r is dropped. Other schemes, other hosts
  // and an encoded NUL give no entry.
  std::vector<Bookmark> expected = {{"/home/me/Projects", ""},
                                    {"/home/me/My Music", "Music and more"},
                                    {"/srv/local", ""},
                                    {"/last/without/newline", "Last"}};
  EXPECT_EQ(ParseBookmarks(text), expected);
}

TEST(ParseBookmarks, OddInputGivesNothing) {
  // The length 11 is given because the text holds a NUL, at which a view made from the bare
  // literal would end.
  for (std::string_view text :
       {std::string_view(""), std::string_view("\n\n\n"), std::string_view("file://"),
        std::string_view("file:// label"), std::string_view("file:///a\0b", 11),
        std::string_view("file:///%")}) {
    EXPECT_TRUE(ParseBookmarks(text).empty()) << text;
  }
}

class FavoritesSourceTest : public XdgHomeFixture {};

TEST_F(FavoritesSourceTest, KeepsExistingFoldersInTheFilesOrder) {
  const std::string home = Root() + "/home";
  MakeDirAt(home + "/b");
  MakeDirAt(home + "/a");
  WriteFile(home + "/file.txt", "x");
  WriteFile(shellns::BookmarksFilePath(), "file://" + home + "/b Bee\n" +         //
                                              "file://" + home + "/missing\n" +   //
                                              "file://" + home + "/file.txt\n" +  //
                                              "file://" + home + "/a\n");
  ASSERT_EQ(shellns::BookmarksFilePath(), ConfigHome() + "/gtk-3.0/bookmarks");
  // b is listed before a, so the file's order is kept. A missing label stays empty here.
  std::vector<Bookmark> expected = {{home + "/b", "Bee"}, {home + "/a", ""}};
  EXPECT_EQ(shellns::ReadFavorites(shellns::BookmarksFilePath()), expected);
}

TEST_F(FavoritesSourceTest, MissingFileIsEmpty) {
  EXPECT_TRUE(shellns::ReadFavorites(shellns::BookmarksFilePath()).empty());
  // On Linux a directory can be opened for reading but not read, so this fails at a later point
  // than a missing file.
  MakeDirAt(shellns::BookmarksFilePath());  // a folder where the file should be
  EXPECT_TRUE(shellns::ReadFavorites(shellns::BookmarksFilePath()).empty());
}

}  // namespace
