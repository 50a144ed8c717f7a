// Recent and Favorites: items that are links to files and folders elsewhere.
#include <gtest/gtest.h>

#include "fixtures/xdg_home_fixture.h"

namespace {

// Absolute joins each item to its folder's own list, so the tests can hand items to the desktop.
// Tests that call CompareIDs list the folder again with List, as that method takes items relative
// to the folder.
class LinkFoldersTest : public XdgHomeFixture {
 protected:
  // Only the modified date varies. The added and visited dates are the same for every entry, so an
  // order among the items can't come from them.
  static std::string Bookmark(const std::string& href, const std::string& modified) {
    return "  <bookmark href=\"" + href + "\" added=\"2000-01-01T00:00:00Z\" modified=\"" +
           modified + "\" visited=\"2000-01-01T00:00:00Z\"/>\n";
  }
  void WriteRecent(const std::string& bookmarks) {
    WriteFile(DataHome() + "/recently-used.xbel",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n" + bookmarks +
                  "</xbel>\n");
  }
  // The folder's items, each with the desktop's absolute list.
  static std::vector<shellns::OwnedList> Absolute(int csidl, SHCONTF flags) {
    auto folder_list = Locate(csidl);
    std::vector<shellns::OwnedList> items;
    for (const auto& item : List(Folder(csidl).Get(), flags)) {
      items.emplace_back(shellns::JoinItems(folder_list.get(), item.get()));
    }
    return items;
  }
  static std::vector<std::string> Names(const std::vector<shellns::OwnedList>& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(Name(item.get()));
    return names;
  }
  std::string uri_ = "file://" + root_;
};

TEST_F(LinkFoldersTest, RecentListsExistingLocalEntriesMostRecentFirst) {
  MakeDir("home/me/Projects/nestora/src");
  MakeFile("home/me/Projects/nestora/README");
  // The two entries that must be dropped, a missing file and a web address, carry the latest date,
  // so they would come first if they were kept. The folder is written last but is newer than the
  // report, May against January, so plain file order would give the wrong result.
  WriteRecent(Bookmark(uri_ + "/home/me/Documents/report.txt", "2024-01-01T00:00:00Z") +
              Bookmark(uri_ + "/home/me/gone.txt", "2024-09-01T00:00:00Z") +
              Bookmark("https://example.org/", "2024-09-01T00:00:00Z") +
              Bookmark(uri_ + "/home/me/Projects/nestora", "2024-05-01T00:00:00Z"));
  auto items = Absolute(CSIDL_RECENT, kAll);
  EXPECT_EQ(Names(items), (std::vector<std::string>{"nestora", "report.txt"}));
  // A failed EXPECT doesn't stop the test, so the size is asserted before items[0] and items[1]
  // are used.
  ASSERT_EQ(items.size(), 2u);

  // Both are links, neither is in the file system; the folder opens as the real one.
  auto desktop = Desktop();
  const SFGAOF folder_attrs = Attributes(desktop.Get(), items[0].get());
  // The whole value is compared, so a stray SFGAO_FILESYSTEM or SFGAO_CANRENAME fails as well. The
  // src folder made above accounts for SFGAO_HASSUBFOLDER.
  EXPECT_EQ(folder_attrs, SFGAO_LINK | SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
  EXPECT_EQ(Attributes(desktop.Get(), items[1].get()), SFGAO_LINK);
  EXPECT_EQ(PathOf(items[0].get()), "C:\\home\\me\\Projects\\nestora");
  EXPECT_EQ(PathOf(items[1].get()), "C:\\home\\me\\Documents\\report.txt");

  ComPtr<IShellFolder> project;
  ASSERT_EQ(desktop->BindToObject(items[0].get(), nullptr, IID_IShellFolder, project.PutVoid()),
            S_OK);
  auto inside = ListNames(project.Get(), kAll);
  // Sorted first, so the test doesn't depend on the order in which a real folder lists its
  // entries.
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{"README", "src"}));
  ComPtr<IShellFolder> none;
  EXPECT_TRUE(
      FAILED(desktop->BindToObject(items[1].get(), nullptr, IID_IShellFolder, none.PutVoid())));

  // Only the folder is listed with folders alone, and the order is the folder's.
  EXPECT_EQ(Names(Absolute(CSIDL_RECENT, SHCONTF_FOLDERS)), std::vector<std::string>{"nestora"});
  auto recent = Folder(CSIDL_RECENT);
  auto own = List(recent.Get(), kAll);
  // CompareIDs returns its answer in the low 16 bits of a success code: a positive answer is
  // plainly 1, while a negative one needs the constant. Both directions are checked, as sorting
  // needs them to agree.
  EXPECT_EQ(recent->CompareIDs(0, own[0].get(), own[1].get()), SHELL_COMPARE_BEFORE);
  EXPECT_EQ(recent->CompareIDs(0, own[1].get(), own[0].get()), 1);
  EXPECT_EQ(Icon(items[0].get()), "folder");
  EXPECT_EQ(Icon(items[0].get(), SHGFI_OPENICON), "folder-open");
  EXPECT_EQ(Icon(Locate(CSIDL_RECENT).get()), "document-open-recent");
}

TEST_F(LinkFoldersTest, ItemsBelowALinkAreTheTargetsItems) {
  MakeDir("home/me/Projects/nestora/src");
  WriteRecent(Bookmark(uri_ + "/home/me/Projects/nestora", "2024-05-01T00:00:00Z"));
  auto items = Absolute(CSIDL_RECENT, kAll);
  ASSERT_EQ(items.size(), 1u);
  ComPtr<IShellFolder> project;
  ASSERT_EQ(Desktop()->BindToObject(items[0].get(), nullptr, IID_IShellFolder, project.PutVoid()),
            S_OK);
  auto src = List(project.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(src.size(), 1u);
  // src is relative to the bound folder, so it is appended to the link's absolute list. The result
  // runs from the desktop through Recent and the link down to src.
  shellns::OwnedList deeper(shellns::JoinItems(items[0].get(), src[0].get()));
  EXPECT_EQ(PathOf(deeper.get()), "C:\\home\\me\\Projects\\nestora\\src");
  EXPECT_EQ(Name(deeper.get()), "src");
  // The link itself lacks this attribute; an item below it has it, because from there on the items
  // are those of the real folder.
  EXPECT_TRUE(Attributes(Desktop().Get(), deeper.get()) & SFGAO_FILESYSTEM);
}

TEST_F(LinkFoldersTest, MalformedRecentListIsAnEmptyFolder) {
  // The text stops inside a tag, before the attribute's value, so there is no complete entry to
  // read.
  WriteFile(DataHome() + "/recently-used.xbel", "<xbel version=\"1.0\"><bookmark href=");
  EXPECT_TRUE(List(Folder(CSIDL_RECENT).Get(), kAll).empty());
}

TEST_F(LinkFoldersTest, FavoritesAreTheBookmarkedFoldersInTheFilesOrder) {
  MakeDir("home/me/Music");
  MakeDir("home/me/Projects/nestora");
  // Of the five lines two remain: the missing folder, the remote address and the plain file are
  // dropped. The text after the space is the label, so the first item is Work; the last line has
  // none and goes by its folder's name, Music.
  WriteFile(ConfigHome() + "/gtk-3.0/bookmarks",
            uri_ + "/home/me/Projects/nestora Work\n" +     //
                uri_ + "/home/me/gone\n" +                  //
                "sftp://server/srv Remote\n" +              //
                uri_ + "/home/me/Documents/report.txt\n" +  // a file, not a folder
                uri_ + "/home/me/Music\n");
  auto items = Absolute(CSIDL_FAVORITES, kAll);
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Work", "Music"}));
  ASSERT_EQ(items.size(), 2u);
  // nestora is empty in this test, so SFGAO_HASSUBFOLDER is absent. SFGAO_CANRENAME is what a
  // Favorites link has and a Recent one has not.
  EXPECT_EQ(Attributes(Desktop().Get(), items[0].get()),
            SFGAO_LINK | SFGAO_CANRENAME | SFGAO_FOLDER);
  EXPECT_EQ(PathOf(items[0].get()), "C:\\home\\me\\Projects\\nestora");
  EXPECT_EQ(Name(items[0].get(), SHGDN_FORPARSING), "C:\\home\\me\\Projects\\nestora");

  auto favorites = Folder(CSIDL_FAVORITES);
  auto own = List(favorites.Get(), kAll);
  // Work comes before Music although it sorts after it by name, so the comparison has to follow
  // the file's order.
  EXPECT_EQ(favorites->CompareIDs(0, own[0].get(), own[1].get()), SHELL_COMPARE_BEFORE);
  EXPECT_EQ(favorites->CompareIDs(0, own[1].get(), own[0].get()), 1);
  EXPECT_EQ(favorites->CompareIDs(0, own[1].get(), own[1].get()), 0);

  ComPtr<IShellFolder> music;
  ASSERT_EQ(Desktop()->BindToObject(items[1].get(), nullptr, IID_IShellFolder, music.PutVoid()),
            S_OK);
  EXPECT_TRUE(List(music.Get(), kAll).empty());
  EXPECT_EQ(Icon(Locate(CSIDL_FAVORITES).get()), "user-bookmarks");
}

// The later entries keep their own names and targets once the second one
// is left out.
TEST_F(LinkFoldersTest, ABookmarkGivenTwiceIsListedOnceUnderItsFirstLabel) {
  MakeDir("home/me/Music");
  MakeDir("home/me/Projects");
  // Music is on the first and third lines, and Home is on the fourth but third in the listing. An
  // item that took its place in the listing for a line of the file would show Again and open Music
  // instead of Home.
  WriteFile(ConfigHome() + "/gtk-3.0/bookmarks",
            uri_ + "/home/me/Music Tunes\n" +        //
                uri_ + "/home/me/Projects Work\n" +  //
                uri_ + "/home/me/Music Again\n" +    //
                uri_ + "/home/me Home\n");
  auto items = Absolute(CSIDL_FAVORITES, kAll);
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Tunes", "Work", "Home"}));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(PathOf(items[0].get()), "C:\\home\\me\\Music");
  EXPECT_EQ(PathOf(items[2].get()), "C:\\home\\me");
  auto favorites = Folder(CSIDL_FAVORITES);
  auto own = List(favorites.Get(), kAll);
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(Name(favorites.Get(), own[2].get(), SHGDN_NORMAL), "Home");
}

TEST_F(LinkFoldersTest, NoBookmarksFileIsAnEmptyFolder) {
  EXPECT_TRUE(List(Folder(CSIDL_FAVORITES).Get(), kAll).empty());
}

}  // namespace
