/*
 * A Trash is built on disk and then looked at through the shell's own interface: the
 * CSIDL_BITBUCKET folder is listed, enumerated, sorted, opened and asked for names, paths and
 * icons. FillTrash gives most tests the same content, with names, sizes and dates chosen so that
 * each sort order can be told apart. Entries are shown by the name they had before deletion, while
 * paths and opening use the name they have inside the Trash.
 */
#include <gtest/gtest.h>

#include "fixtures/xdg_home_fixture.h"
#include "items/item_kinds.h"

namespace {

class TrashFolderTest : public XdgHomeFixture {
 protected:
  TrashFolderTest() {
    SetEnv("TZ", "UTC");
    trash_ = DataHome() + "/Trash";
  }
  // The original path goes into the file as it is, so callers must escape it themselves:
  // My%20Photos is shown as "My Photos".
  void Trash(const std::string& name, const std::string& original, const std::string& date) {
    WriteFile(trash_ + "/info/" + name + ".trashinfo",
              "[Trash Info]\nPath=" + original + "\nDeletionDate=" + date + "\n");
  }
  // A file, a folder with a sub-folder, a second file and a malformed entry.
  void FillTrash() {
    WriteFile(trash_ + "/files/report.txt", "1234567890");
    Trash("report.txt", "/home/me/Docs/report.txt", "2024-03-01T10:00:00");
    // The inner 2023 folder is what earns the entry its SFGAO_HASSUBFOLDER attribute, and it gives
    // the test of deeper levels something to join.
    MakeDirAt(trash_ + "/files/photos.2/2023");
    WriteFile(trash_ + "/files/photos.2/cat.jpg", "x");
    Trash("photos.2", "/home/me/My%20Photos", "2024-03-02T10:00:00");
    // The stored name sorts first but the original name last, so a listing that mixes up the two
    // is noticed.
    WriteFile(trash_ + "/files/a.png", "12");
    Trash("a.png", "/tmp/zebra.png", "2024-02-01T10:00:00");
    WriteFile(trash_ + "/files/broken", "x");
    // Without a Path the entry must not show up, which leaves three items in all.
    WriteFile(trash_ + "/info/broken.trashinfo",
              "[Trash Info]\nDeletionDate=2024-01-01T00:00:00\n");
  }
  std::string trash_;
};

TEST_F(TrashFolderTest, ListsWhatWasDeletedUnderItsOriginalName) {
  FillTrash();
  auto trash = Folder(CSIDL_BITBUCKET);
  EXPECT_EQ(ListNames(trash.Get(), SHCONTF_FOLDERS), std::vector<std::string>{"My Photos"});
  auto files = ListNames(trash.Get(), SHCONTF_NONFOLDERS);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"report.txt", "zebra.png"}));

  for (const auto& item : List(trash.Get(), kAll)) {
    const SFGAOF attrs = Attributes(trash.Get(), item.get());
    EXPECT_FALSE(attrs & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_LINK));
    // Only the folder has any attributes; both files come back with zero.
    EXPECT_EQ(attrs != 0, Name(trash.Get(), item.get(), 0) == "My Photos");
  }
}

// Entries in the Trash's order (a.png, photos.2, report.txt), the folder
// left out of the files.
TEST_F(TrashFolderTest, EnumeratorHandsOutSkipsAndStartsOverWithinItsFlags) {
  FillTrash();
  auto trash = Folder(CSIDL_BITBUCKET);
  ComPtr<IEnumIDList> e;
  ASSERT_EQ(trash->EnumObjects(nullptr, SHCONTF_NONFOLDERS, e.Put()), S_OK);
  LPITEMIDLIST got[3] = {};
  ULONG n = 0;
  // The count may be left out only when a single item is asked for. The refused call must not move
  // the position either, as the next one still gets both files.
  EXPECT_EQ(e->Next(2, got, nullptr), E_INVALIDARG);
  ASSERT_EQ(e->Next(3, got, &n), S_FALSE);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(Name(trash.Get(), got[0], 0), "zebra.png");
  EXPECT_EQ(Name(trash.Get(), got[1], 0), "report.txt");
  // Items handed out by Next belong to the caller, who has to free each one.
  for (ULONG i = 0; i < n; ++i) shellns::FreeItems(got[i]);
  EXPECT_EQ(e->Next(1, got, &n), S_FALSE);
  EXPECT_EQ(n, 0u);
  ASSERT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Skip(1), S_OK);
  ASSERT_EQ(e->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(Name(trash.Get(), got[0], 0), "report.txt");
  shellns::FreeItems(got[0]);
  // After the Reset, one file was skipped and the other fetched, so nothing is left to skip.
  EXPECT_EQ(e->Skip(1), S_FALSE);
}

TEST_F(TrashFolderTest, OrdersByEachColumnWithFoldersFirst) {
  FillTrash();
  auto trash = Folder(CSIDL_BITBUCKET);
  auto items = List(trash.Get(), kAll);
  ASSERT_EQ(items.size(), 3u);
  // Sorts by the column number passed to CompareIDs. The order vector only borrows its pointers,
  // so items must stay alive while it is used.
  auto sorted = [&](LPARAM column) {
    std::vector<LPCITEMIDLIST> order;
    for (const auto& item : items) order.push_back(item.get());
    std::sort(order.begin(), order.end(), [&](LPCITEMIDLIST a, LPCITEMIDLIST b) {
      return trash->CompareIDs(column, a, b) == SHELL_COMPARE_BEFORE;
    });
    std::vector<std::string> names;
    for (LPCITEMIDLIST item : order) names.push_back(Name(trash.Get(), item, 0));
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(sorted(0), (Names{"My Photos", "report.txt", "zebra.png"}));
  EXPECT_EQ(sorted(1), (Names{"My Photos", "zebra.png", "report.txt"}));  // 2 before 10 bytes
  // The folder was deleted last, on 2 March, and still leads: folders go first whatever the column
  // says.
  EXPECT_EQ(sorted(3), (Names{"My Photos", "zebra.png", "report.txt"}));  // February first
  const Names by_type = sorted(2);
  // Only the folder's place is checked here, not the order of the two file types.
  EXPECT_EQ(by_type[0], "My Photos");
  for (const auto& item : items) EXPECT_EQ(trash->CompareIDs(0, item.get(), item.get()), 0);
  // Swapping the two items must turn the answer around, or std::sort above would have no
  // consistent order to work with.
  EXPECT_EQ(trash->CompareIDs(0, items[0].get(), items[1].get()) == 1,
            trash->CompareIDs(0, items[1].get(), items[0].get()) == SHELL_COMPARE_BEFORE);
}

TEST_F(TrashFolderTest, TrashedFoldersOpenAsTheFolderInsideTheTrash) {
  FillTrash();
  auto trash_list = Locate(CSIDL_BITBUCKET);
  auto trash = Folder(CSIDL_BITBUCKET);
  auto folders = List(trash.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(Attributes(trash.Get(), folders[0].get()), SFGAO_FOLDER | SFGAO_HASSUBFOLDER);

  ComPtr<IShellFolder> photos;
  ASSERT_EQ(trash->BindToObject(folders[0].get(), nullptr, IID_IShellFolder, photos.PutVoid()),
            S_OK);
  auto inside = ListNames(photos.Get(), kAll);
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{"2023", "cat.jpg"}));

  // From the desktop: the path is where it lies now, and the levels below go on.
  shellns::OwnedList absolute(shellns::JoinItems(trash_list.get(), folders[0].get()));
  EXPECT_EQ(PathOf(absolute.get()), "C:\\home\\me\\.local\\share\\Trash\\files\\photos.2");
  EXPECT_EQ(Name(absolute.get()), "My Photos");
  auto sub = List(photos.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(sub.size(), 1u);
  shellns::OwnedList deeper(shellns::JoinItems(absolute.get(), sub[0].get()));
  EXPECT_EQ(PathOf(deeper.get()), "C:\\home\\me\\.local\\share\\Trash\\files\\photos.2\\2023");
  EXPECT_EQ(Icon(deeper.get()), "folder");

  ComPtr<IShellFolder> none;
  auto files = List(trash.Get(), SHCONTF_NONFOLDERS);
  ASSERT_FALSE(files.empty());
  // A trashed file is not a folder, so binding to it has to fail.
  EXPECT_TRUE(
      FAILED(trash->BindToObject(files[0].get(), nullptr, IID_IShellFolder, none.PutVoid())));
}

TEST_F(TrashFolderTest, IconShowsWhetherTheTrashHoldsAnything) {
  auto trash = Locate(CSIDL_BITBUCKET);
  EXPECT_EQ(Icon(trash.get()), "user-trash");
  FillTrash();
  // The same item list now gives another icon, so the state is looked up on each request and not
  // stored in the item.
  EXPECT_EQ(Icon(trash.get()), "user-trash-full");
}

TEST_F(TrashFolderTest, MissingTrashIsAnEmptyFolder) {
  auto trash = Folder(CSIDL_BITBUCKET);
  EXPECT_TRUE(List(trash.Get(), kAll).empty());
}

// An item whose bytes name something outside the Trash is refused.
TEST_F(TrashFolderTest, ItemsCannotLeadOutOfTheTrash) {
  // With files/ in place, ".." and "." would lead to real folders, so a refusal cannot come merely
  // from a missing path.
  MakeDirAt(DataHome() + "/Trash/files");
  auto trash = Folder(CSIDL_BITBUCKET);
  for (std::string name : {"..", ".", "../..", "a/b"}) {
    // The item starts with its size in two bytes, low byte first, then the kind, then the name.
    // The size counts itself and the kind, hence the 3: for ".." it is 5. The names are short
    // enough for the high byte to stay 0.
    std::string bytes = {static_cast<char>(3 + name.size()), 0,
                         static_cast<char>(shellns::kTrashEntryItem)};
    shellns::OwnedList item(shellns::AllocList(bytes + name));
    ComPtr<IShellFolder> none;
    EXPECT_TRUE(FAILED(trash->BindToObject(item.get(), nullptr, IID_IShellFolder, none.PutVoid())))
        << name;
    EXPECT_EQ(Name(trash.Get(), item.get(), 0), "(failed)");
  }
}

}  // namespace
