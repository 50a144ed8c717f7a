// Renaming in the virtual folders: a Favorites item renames its bookmark's
// label in the bookmarks file; the other virtual items say they cannot be
// renamed and refuse; items below a link rename in their own folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/xdg_home_fixture.h"

namespace {

// Binary mode keeps the \r\n line in the test data as it is. A file that can't be opened reads as
// an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Items returns lists that start at the desktop and Rename hands them to the desktop's SetNameOf,
// so each rename has to find its way down to the folder that holds the item.
class VirtualRenamingTest : public XdgHomeFixture {
 protected:
  // The items of a folder, from the desktop.
  static std::vector<shellns::OwnedList> Items(int csidl, SHCONTF flags = kAll) {
    auto folder_list = Locate(csidl);
    std::vector<shellns::OwnedList> items;
    for (const auto& item : List(Folder(csidl).Get(), flags)) {
      items.emplace_back(shellns::JoinItems(folder_list.get(), item.get()));
    }
    return items;
  }
  // Renames an absolute list through the desktop.
  static HRESULT Rename(LPCITEMIDLIST pidl, const std::string& name, shellns::OwnedList* out) {
    const std::u16string wide = shellns::WideFromUtf8(name);
    // The pointer starts as a value that is neither null nor a real list, so a failing SetNameOf
    // that leaves it untouched is noticed below.
    LPITEMIDLIST renamed = reinterpret_cast<LPITEMIDLIST>(1);  // must be set
    const HRESULT hr = Desktop()->SetNameOf(nullptr, pidl, wide.c_str(), SHGDN_NORMAL, &renamed);
    if (FAILED(hr)) {
      EXPECT_EQ(renamed, nullptr);
      // EXPECT_EQ lets the code run on after a mismatch, so the pointer is cleared here; otherwise
      // the owner below would try to free the marker value.
      renamed = nullptr;
    }
    // On success the caller's owner takes the new list; on failure it ends up empty, dropping
    // whatever an earlier rename left in it.
    out->reset(renamed);
    return hr;
  }
  std::string Bookmarks() const { return ConfigHome() + "/gtk-3.0/bookmarks"; }
  std::string uri_ = "file://" + root_;
};

// The constructor writes a bookmarks file whose five lines give just two items, Work and Music.
// The other lines are there to be preserved: a remote address ending in \r\n, a comment, and a
// second bookmark of the first folder with no newline after it.
class FavoritesRenamingTest : public VirtualRenamingTest {
 protected:
  FavoritesRenamingTest() {
    MakeDir("home/me/Projects/nestora");
    MakeDir("home/me/Music");
    lines_ = uri_ + "/home/me/Projects/nestora Work\n" +  //
             "sftp://server/srv Remote\r\n" +             //
             uri_ + "/home/me/Music\n" +                  //
             "# kept as it is\n" +                        //
             uri_ + "/home/me/Projects/nestora Again";    // the same folder, no newline
    WriteFile(Bookmarks(), lines_);
  }
  // The file as written, with the first line's label replaced.
  std::string WithLabels(const std::string& first, const std::string& music) const {
    // An empty label leaves out the space as well, so WithLabels("Work", "") gives exactly the
    // text of lines_.
    std::string music_line = uri_ + "/home/me/Music" + (music.empty() ? "" : " " + music);
    return uri_ + "/home/me/Projects/nestora " + first + "\n" + "sftp://server/srv Remote\r\n" +
           music_line + "\n# kept as it is\n" + uri_ + "/home/me/Projects/nestora Again";
  }
  std::string lines_;
};

TEST_F(FavoritesRenamingTest, ARenameChangesTheLabelAndKeepsTheTarget) {
  auto items = Items(CSIDL_FAVORITES);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(Attributes(Desktop().Get(), items[0].get()) & SFGAO_CANRENAME);
  shellns::OwnedList renamed;
  ASSERT_EQ(Rename(items[0].get(), "Job", &renamed), S_OK);
  // The bytes of the item don't hold the label, so lists fetched before a rename stay valid after
  // it. The steps below rely on this when they go on using items[1].
  EXPECT_EQ(Bytes(renamed.get()), Bytes(items[0].get())) << "the item keeps its identity";
  // The whole file is compared. The last line points at the same folder and must keep its label
  // Again, so only the first matching line may change.
  EXPECT_EQ(ReadAll(Bookmarks()), WithLabels("Job", ""));
  EXPECT_EQ(Name(renamed.get()), "Job");
  EXPECT_EQ(PathOf(renamed.get()), "C:\\home\\me\\Projects\\nestora");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/home/me/Projects/nestora"));

  // A bookmark without a label gets one; blanks at the end are dropped.
  ASSERT_EQ(Rename(items[1].get(), "Tunes \t", &renamed), S_OK);
  EXPECT_EQ(ReadAll(Bookmarks()), WithLabels("Job", "Tunes"));
  // Asked of the old list, not the renamed one: the label comes from the file as it is now.
  EXPECT_EQ(Name(items[1].get()), "Tunes");
  // A case-only change goes through.
  ASSERT_EQ(Rename(items[1].get(), "TUNES", &renamed), S_OK);
  EXPECT_EQ(ReadAll(Bookmarks()), WithLabels("Job", "TUNES"));
}

TEST_F(FavoritesRenamingTest, BadLabelsAreRefusedAndTheFileStaysAsItWas) {
  auto items = Items(CSIDL_FAVORITES);
  ASSERT_EQ(items.size(), 2u);
  // Blanks alone count as empty, and Music is taken by the other item, whose name comes from its
  // folder. A line break would split the bookmark in two. A tab is refused inside a label, though
  // one at the end is dropped, as in "Tunes \t" above.
  for (const char* label : {"", "   ", "Music", "two\nlines", "tab\there"}) {
    SCOPED_TRACE(label);
    shellns::OwnedList renamed;
    EXPECT_TRUE(FAILED(Rename(items[0].get(), label, &renamed)));
    EXPECT_EQ(ReadAll(Bookmarks()), lines_);
  }
  // Its own name is no change at all.
  shellns::OwnedList renamed;
  // Work is in use, but by this very item, so the check for taken names must not count it.
  EXPECT_EQ(Rename(items[0].get(), "Work", &renamed), S_OK);
  EXPECT_EQ(ReadAll(Bookmarks()), lines_);
}

TEST_F(FavoritesRenamingTest, ABookmarksFileThatIsALinkStaysALink) {
  const std::string real = root_ + "/elsewhere/bookmarks";
  WriteFile(real, lines_);
  // The constructor has already written a plain file here, and create_symlink fails if the path
  // exists.
  std::filesystem::remove(Bookmarks());
  std::filesystem::create_symlink(real, Bookmarks());
  auto items = Items(CSIDL_FAVORITES);
  ASSERT_EQ(items.size(), 2u);
  shellns::OwnedList renamed;
  ASSERT_EQ(Rename(items[0].get(), "Job", &renamed), S_OK);
  // Saving by renaming a new file over this path would replace the link with a plain file and
  // leave the real one unchanged. The two checks catch both effects.
  EXPECT_TRUE(std::filesystem::is_symlink(Bookmarks()));
  EXPECT_EQ(ReadAll(real), WithLabels("Job", ""));
}

TEST_F(VirtualRenamingTest, OtherVirtualItemsCannotBeRenamed) {
  // A trashed item is a pair: the file itself and an info file of the same name that records where
  // it came from.
  WriteFile(DataHome() + "/Trash/files/old.txt", "x");
  WriteFile(DataHome() + "/Trash/info/old.txt.trashinfo",
            "[Trash Info]\nPath=/home/me/old.txt\nDeletionDate=2024-03-01T10:00:00\n");
  WriteFile(DataHome() + "/recently-used.xbel",
            "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n<bookmark href=\"" + uri_ +
                "/home/me/Documents/report.txt\" added=\"2000-01-01T00:00:00Z\" "
                "modified=\"2024-01-01T00:00:00Z\" visited=\"2000-01-01T00:00:00Z\"/>\n</xbel>\n");
  std::vector<shellns::OwnedList> items;
  // The desktop's own items; its folder's entries (Projects, note.txt) are
  // files and folders like any other.
  for (auto& item : List(Desktop().Get(), kAll)) {
    // The desktop's items are already absolute, so they need no joining, unlike those that Items
    // fetches from the other folders below.
    const std::string name = Name(item.get());
    if (name != "Projects" && name != "note.txt") items.push_back(std::move(item));
  }
  // Keeps the loop below from passing on an empty or shortened list.
  ASSERT_GE(items.size(), 6u) << "Computer, Documents, Trash, Recent, Favorites, Network";
  for (int csidl : {CSIDL_DRIVES, CSIDL_BITBUCKET, CSIDL_RECENT}) {
    for (auto& item : Items(csidl)) items.push_back(std::move(item));
  }
  for (const auto& item : items) {
    // Read before the attempt, so the last check can show that a refused rename left the name
    // alone.
    const std::string name = Name(item.get());
    SCOPED_TRACE(name);
    EXPECT_FALSE(Attributes(Desktop().Get(), item.get()) & SFGAO_CANRENAME);
    shellns::OwnedList renamed;
    EXPECT_TRUE(FAILED(Rename(item.get(), "Renamed", &renamed)));
    EXPECT_EQ(Name(item.get()), name);
  }
  EXPECT_TRUE(std::filesystem::exists(DataHome() + "/Trash/files/old.txt"));
  EXPECT_TRUE(std::filesystem::exists(root_ + "/home/me/Documents/report.txt"));
}

TEST_F(VirtualRenamingTest, AnItemBelowALinkIsRenamedInItsFolderAndComesBackWhole) {
  MakeDir("home/me/Projects/nestora/src");
  WriteFile(Bookmarks(), uri_ + "/home/me/Projects/nestora Work\n");
  auto favorites = Items(CSIDL_FAVORITES);
  ASSERT_EQ(favorites.size(), 1u);
  ComPtr<IShellFolder> work;
  ASSERT_EQ(Desktop()->BindToObject(favorites[0].get(), nullptr, IID_IShellFolder, work.PutVoid()),
            S_OK);
  auto src = List(work.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(src.size(), 1u);
  // The list goes from the desktop through Favorites and the bookmark to src, so the rename has to
  // pass through the link to the real folder.
  shellns::OwnedList deeper(shellns::JoinItems(favorites[0].get(), src[0].get()));
  shellns::OwnedList renamed;
  ASSERT_EQ(Rename(deeper.get(), "source", &renamed), S_OK);
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/home/me/Projects/nestora/source"));
  // Relative to the desktop, as the item went in.
  EXPECT_EQ(PathOf(renamed.get()), "C:\\home\\me\\Projects\\nestora\\source");
  // "source" is three letters longer than "src", so the list grows by exactly three bytes if the
  // part leading to the item came back unchanged.
  EXPECT_EQ(shellns::ListBytes(renamed.get()), shellns::ListBytes(deeper.get()) + 3);
}

}  // namespace
