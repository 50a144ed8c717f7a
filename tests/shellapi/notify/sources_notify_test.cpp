// Recent and Favorites are told when the file they are read from changes.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "notify/notify_fixture.h"

namespace {

class SourcesNotify : public NotifyFixture {
 protected:
  std::string Bookmarks() const { return home_ + "/.config/gtk-3.0/bookmarks"; }
  std::string RecentList() const { return home_ + "/.local/share/recently-used.xbel"; }

  // Waits for the one message a change gives.
  void ExpectToldOnce(ULONG id, const char* what) {
    // A change that came through as two messages fails the size check, so the several file events
    // of one replacement have to be merged into one.
    const std::vector<Posted> posted = services_.Wait(1);
    ASSERT_EQ(posted.size(), 1u) << what;
    EXPECT_EQ(posted[0].id, id) << what;
    EXPECT_EQ(posted[0].kinds, SHCNE_UPDATEDIR) << what;
  }
};

// Takes each source through a rename over its file, an append in place, a change to a neighbouring
// file and a removal. The file has to be followed by its name, since the first step swaps in a
// different file under it.
TEST_F(SourcesNotify, EachIsToldWhenItsFileIsReplacedWrittenOrRemoved) {
  // Replace() opens a temporary file beside the bookmarks, and an output stream makes no folders,
  // so this one must exist beforehand.
  std::filesystem::create_directories(home_ + "/.config/gtk-3.0");
  struct Case {
    const char* what;
    int csidl;
    std::string file;
  } cases[] = {{"Recent", CSIDL_RECENT, RecentList()}, {"Favorites", CSIDL_FAVORITES, Bookmarks()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const shellns::OwnedList pidl = Locate(c.csidl);
    const ULONG id = Register(pidl.get());
    ASSERT_NE(id, 0u);
    Replace(c.file, "one");
    ExpectToldOnce(id, "replaced");
    std::ofstream(c.file, std::ios::binary | std::ios::app) << "two";
    ExpectToldOnce(id, "written in place");
    // Another file of the same folder is none of its business.
    Replace(c.file + "-other", "x");
    EXPECT_TRUE(services_.Quiet().empty());
    ASSERT_EQ(unlink(c.file.c_str()), 0);
    ExpectToldOnce(id, "removed");
    // Ends this registration before the next case, so that later messages can only belong to that
    // case. Deregister() also drops the id from ids_, otherwise TearDown() would deregister it a
    // second time and fail.
    Deregister(id);
  }
}

// Registers while the folder that would hold the bookmarks does not exist, then makes, removes and
// remakes it. An inotify watch belongs to one directory and ends when that directory is deleted,
// so the remade folder needs a new watch; the last write shows that it has one.
TEST_F(SourcesNotify, FavoritesFollowsItsFolderMadeLaterAndMadeAgain) {
  ASSERT_FALSE(std::filesystem::exists(home_ + "/.config/gtk-3.0"));
  const shellns::OwnedList pidl = Locate(CSIDL_FAVORITES);
  const ULONG id = Register(pidl.get());
  ASSERT_NE(id, 0u);
  ComPtr<IShellFolder> favorites;
  ASSERT_EQ(Desktop()->BindToObject(pidl.get(), nullptr, IID_IShellFolder, favorites.PutVoid()),
            S_OK);
  EXPECT_TRUE(ListNames(favorites.Get(), SHCONTF_FOLDERS).empty());

  std::filesystem::create_directories(home_ + "/.config/gtk-3.0");
  ExpectToldOnce(id, "its folder made");
  // The text after the space is the bookmark's label, so the listing shows "Papers" and not
  // "Documents". The later line without a label is shown by the last part of its path,
  // "Templates".
  Replace(Bookmarks(), "file://" + home_ + "/Documents Papers\n");
  ExpectToldOnce(id, "first bookmark");
  EXPECT_EQ(ListNames(favorites.Get(), SHCONTF_FOLDERS), std::vector<std::string>{"Papers"});

  std::filesystem::remove_all(home_ + "/.config/gtk-3.0");
  ExpectToldOnce(id, "its folder removed");
  std::filesystem::create_directories(home_ + "/.config/gtk-3.0");
  ExpectToldOnce(id, "its folder made again");
  Replace(Bookmarks(), "file://" + home_ + "/Templates\n");
  ExpectToldOnce(id, "written in the folder made again");
  EXPECT_EQ(ListNames(favorites.Get(), SHCONTF_FOLDERS), std::vector<std::string>{"Templates"});
}

}  // namespace
