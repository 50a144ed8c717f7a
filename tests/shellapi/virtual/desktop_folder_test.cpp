/*
 * Tests the desktop folder, the root that absolute item lists start from. Its listing joins a
 * fixed run of virtual items with the entries of the user's Desktop directory, and the tests check
 * that enumerating, filtering, naming, comparing and binding treat the two parts as one folder.
 * Other tests parse typed paths into absolute lists and compare the bytes, so that different
 * spellings of one place must give one list. The indexes used on listings rest on the virtual
 * items coming first, in a fixed order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fixtures/namespace_fixture.h"

namespace {

using DesktopFolderTest = NamespaceTest;

// Six virtual items and two directory entries make eight. Only the tail is sorted before
// comparing, since the order of the virtual items is part of the test and the directory's is not.
TEST_F(DesktopFolderTest, ListsComputerDocumentsThenTheDesktopDirectory) {
  auto names = ListNames(Desktop().Get(), kAll);
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
            (std::vector<std::string>{"Computer", "Documents", "Trash", "Recent", "Favorites",
                                      "Network"}));
  std::sort(names.begin() + 6, names.end());  // the directory's own order
  EXPECT_EQ(names[6], "Projects");
  EXPECT_EQ(names[7], "note.txt");
}

// Reads the same listing in uneven batches and expects the sequence that reading one by one gave.
// With 8 items the first call takes 7 and the second asks for 3, gets 1 and answers S_FALSE. Reset
// and Skip must count over both parts in the same way.
TEST_F(DesktopFolderTest, EnumeratorRunsOnFromTheVirtualItemsIntoTheEntries) {
  // Batches that cross from the virtual items into the directory's entries.
  const std::vector<std::string> one_by_one = ListNames(Desktop().Get(), kAll);
  const ULONG total = static_cast<ULONG>(one_by_one.size());
  ASSERT_GE(total, 4u);
  ComPtr<IEnumIDList> items;
  ASSERT_EQ(Desktop()->EnumObjects(nullptr, kAll, items.Put()), S_OK);
  // Two slots more than there are items, because the second call may write up to three after the
  // first total - 1.
  std::vector<LPITEMIDLIST> got(total + 2, nullptr);
  ULONG first = 0, second = 0;
  ASSERT_EQ(items->Next(total - 1, got.data(), &first), S_OK);
  EXPECT_EQ(items->Next(3, got.data() + first, &second), S_FALSE);
  ASSERT_EQ(first + second, total);
  for (ULONG i = 0; i < total; ++i) {
    EXPECT_EQ(Name(got[i]), one_by_one[i]) << i;
    shellns::FreeItems(got[i]);
  }
  // The count may be left out only when asking for one item; for more, the caller could not tell
  // how many slots were filled.
  EXPECT_EQ(items->Next(2, got.data(), nullptr), E_INVALIDARG);
  ASSERT_EQ(items->Reset(), S_OK);
  ASSERT_EQ(items->Skip(total - 1), S_OK);
  ASSERT_EQ(items->Next(1, got.data(), nullptr), S_OK);
  EXPECT_EQ(Name(got[0]), one_by_one.back());
  shellns::FreeItems(got[0]);
  // The one item left after the skip has just been read, so nothing remains and the skip falls
  // short.
  EXPECT_EQ(items->Skip(1), S_FALSE);
}

TEST_F(DesktopFolderTest, ListingFlagsApplyToTheVirtualItemsToo) {
  EXPECT_EQ(ListNames(Desktop().Get(), SHCONTF_FOLDERS),
            (std::vector<std::string>{"Computer", "Documents", "Trash", "Recent", "Favorites",
                                      "Network", "Projects"}));
  EXPECT_EQ(ListNames(Desktop().Get(), SHCONTF_NONFOLDERS), std::vector<std::string>{"note.txt"});
}

// Removing both directories takes away the Documents item and the directory's entries, while the
// listing itself still succeeds with the other five items.
TEST_F(DesktopFolderTest, MissingFoldersLeaveTheirPartOut) {
  std::filesystem::remove_all(Host("home/me/Documents"));
  std::filesystem::remove_all(Host("home/me/Desktop"));
  EXPECT_EQ(ListNames(Desktop().Get(), kAll),
            (std::vector<std::string>{"Computer", "Trash", "Recent", "Favorites", "Network"}));
}

TEST_F(DesktopFolderTest, NamesOfItsItems) {
  // A zeroed list is just the terminator, with no items. Relative to the desktop that means the
  // desktop itself.
  const ITEMIDLIST empty{};
  EXPECT_EQ(Name(&empty), "Desktop");
  EXPECT_EQ(Name(&empty, SHGDN_FORPARSING), "C:\\home\\me\\Desktop");
  auto items = List(Desktop().Get(), kAll);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(Name(items[0].get(), SHGDN_FORPARSING), kComputerName);
  EXPECT_EQ(Name(items[1].get(), SHGDN_FORPARSING), "C:\\home\\me\\Documents");
  // The seventh item is the first one from the directory, whose order isn't fixed, so either entry
  // will do.
  const std::string entry = Name(items[6].get(), SHGDN_FORPARSING);
  EXPECT_TRUE(entry == "C:\\home\\me\\Desktop\\Projects" ||
              entry == "C:\\home\\me\\Desktop\\note.txt")
      << entry;
}

// Hands lists several items long to the desktop, which has to pass each on to the folder of its
// first item. Naming, attributes and binding must then answer for the last item: a file gives no
// FOLDER bit and can't be bound as a folder.
TEST_F(DesktopFolderTest, AbsoluteListsGoThroughTheirFirstItem) {
  auto report = Parse("C:\\home\\me\\Documents\\report.txt");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(Name(report.get()), "report.txt");
  EXPECT_EQ(Name(report.get(), SHGDN_FORPARSING), "C:\\home\\me\\Documents\\report.txt");
  const SFGAOF attrs = Attributes(Desktop().Get(), report.get());
  EXPECT_TRUE(attrs & SFGAO_FILESYSTEM);
  EXPECT_FALSE(attrs & SFGAO_FOLDER);

  auto home = Parse("C:\\home\\me");
  ComPtr<IShellFolder> folder;
  ASSERT_EQ(Desktop()->BindToObject(home.get(), nullptr, IID_IShellFolder, folder.PutVoid()), S_OK);
  const auto names = ListNames(folder.Get(), SHCONTF_FOLDERS);
  EXPECT_NE(std::find(names.begin(), names.end(), "Documents"), names.end());
  ComPtr<IShellFolder> none;
  EXPECT_TRUE(
      FAILED(Desktop()->BindToObject(report.get(), nullptr, IID_IShellFolder, none.PutVoid())));
  EXPECT_EQ(none, nullptr);
}

TEST_F(DesktopFolderTest, VirtualItemsBindToTheirFolders) {
  // Asking for folders keeps Computer at index 0 and Documents at index 1, as both are folders.
  auto items = List(Desktop().Get(), SHCONTF_FOLDERS);
  ASSERT_GE(items.size(), 2u);
  ComPtr<IShellFolder> computer, documents;
  ASSERT_EQ(Desktop()->BindToObject(items[0].get(), nullptr, IID_IShellFolder, computer.PutVoid()),
            S_OK);
  EXPECT_EQ(ListNames(computer.Get(), SHCONTF_FOLDERS),
            (std::vector<std::string>{"Local Disk (C:)", "Printers", "Settings"}));
  ASSERT_EQ(Desktop()->BindToObject(items[1].get(), nullptr, IID_IShellFolder, documents.PutVoid()),
            S_OK);
  EXPECT_EQ(ListNames(documents.Get(), kAll), std::vector<std::string>{"report.txt"});
}

TEST_F(DesktopFolderTest, AttributesOfTheVirtualItems) {
  auto items = List(Desktop().Get(), SHCONTF_FOLDERS);
  ASSERT_GE(items.size(), 2u);
  const SFGAOF computer = Attributes(Desktop().Get(), items[0].get());
  EXPECT_EQ(computer, SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR);
  const SFGAOF documents = Attributes(Desktop().Get(), items[1].get());
  EXPECT_TRUE((documents & SFGAO_FOLDER) && (documents & SFGAO_FILESYSTEM));
  // Asking for some bits answers only those, for all items together.
  LPCITEMIDLIST both[] = {items[0].get(), items[1].get()};
  // The answer is what the items have in common. Computer has FOLDER but not FILESYSTEM and
  // Documents has both, so only FOLDER remains.
  SFGAOF asked = SFGAO_FOLDER | SFGAO_FILESYSTEM;
  ASSERT_EQ(Desktop()->GetAttributesOf(2, both, &asked), S_OK);
  EXPECT_EQ(asked, SFGAO_FOLDER);
  // A Documents item whose folder went away fails validation.
  std::filesystem::remove_all(Host("home/me/Documents"));
  LPCITEMIDLIST gone[] = {items[1].get()};
  // The item was listed before its folder was deleted and is still well formed; validating has to
  // look at the disk to find it gone.
  asked = SFGAO_VALIDATE | SFGAO_FOLDER;
  EXPECT_TRUE(FAILED(Desktop()->GetAttributesOf(1, gone, &asked)));
}

TEST_F(DesktopFolderTest, ParsesDrivePaths) {
  auto root = Parse("C:\\");
  ASSERT_NE(root, nullptr);
  // The length is given because the bytes contain zeros, at the first of which a plain C string
  // would end.
  const std::string computer_then_c = std::string("\x03\x00\x01\x04\x00\x03\x43", 7);
  EXPECT_EQ(Bytes(root.get()), computer_then_c);
  // Pairs of a typed path and its plain form: missing, doubled and trailing backslashes, forward
  // slashes and a lower-case drive letter must not change the resulting list.
  const std::pair<const char*, const char*> same[] = {
      {"C:", "C:\\"},
      {"c:\\", "C:\\"},
      {"C:\\\\", "C:\\"},
      {"c:\\home\\me\\", "C:\\home\\me"},
      {"C:/home/me", "C:\\home\\me"},
      {"C:\\home\\me\\\\\\", "C:\\home\\me"},
  };
  for (const auto& [typed, plain] : same) {
    auto a = Parse(typed), b = Parse(plain);
    ASSERT_NE(a, nullptr) << typed;
    ASSERT_NE(b, nullptr) << plain;
    EXPECT_EQ(Bytes(a.get()), Bytes(b.get())) << typed;
  }
  auto me = Parse("C:\\home\\me");
  // A deeper path starts with the same bytes as the drive root, since each level only appends to
  // the list.
  EXPECT_EQ(Bytes(me.get()).substr(0, computer_then_c.size()), computer_then_c);
  EXPECT_EQ(Name(me.get(), SHGDN_FORPARSING), "C:\\home\\me");
}

// Covers missing entries, a path that goes on below a file, an unmapped drive, network names,
// relative paths and an unknown class name.
TEST_F(DesktopFolderTest, ParseFailuresLeaveNoList) {
  for (const char* path :
       {"C:\\gone", "C:\\home\\me\\gone\\deeper", "C:\\home\\me\\Desktop\\note.txt\\x", "Q:\\",
        "\\\\srv\\share", "\\\\srv", "", "relative\\path", "C:relative",
        "::{00000000-0000-0000-0000-000000000000}"}) {
    // Starts as success, so a parse that failed without storing its result would be caught.
    HRESULT hr = S_OK;
    EXPECT_EQ(Parse(path, &hr), nullptr) << path;
    EXPECT_TRUE(FAILED(hr)) << path;
  }
}

TEST_F(DesktopFolderTest, ParsesComputersNameAndReportsWhatItTook) {
  std::u16string name = shellns::WideFromUtf8("::{20d04fe0-3aea-1069-a2d8-08002b30309d}");
  LPITEMIDLIST pidl = nullptr;
  // attrs goes both ways: it holds the bits asked for and comes back with those that apply. Of
  // FOLDER and FILESYSTEM, Computer keeps only FOLDER.
  ULONG eaten = 0, attrs = SFGAO_FOLDER | SFGAO_FILESYSTEM;
  ASSERT_EQ(Desktop()->ParseDisplayName(nullptr, nullptr, name.data(), &eaten, &pidl, &attrs),
            S_OK);
  shellns::OwnedList computer(pidl);
  EXPECT_EQ(eaten, name.size());
  EXPECT_EQ(attrs, SFGAO_FOLDER);
  EXPECT_EQ(Name(computer.get()), "Computer");
  LPITEMIDLIST drives = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
  shellns::OwnedList owned(drives);
  // Parsing the name and asking for the special folder must lead to identical lists, so the two
  // can be compared by their bytes.
  EXPECT_EQ(Bytes(drives), Bytes(computer.get()));
}

TEST_F(DesktopFolderTest, ComparesVirtualItemsFirstThenEntries) {
  auto items = List(Desktop().Get(), kAll);
  ASSERT_EQ(items.size(), 8u);
  // The virtual items, then the entries by their folder: folders first.
  std::vector<LPCITEMIDLIST> order;
  // These pointers are borrowed; items still owns the lists and must outlive order.
  for (const auto& item : items) order.push_back(item.get());
  // Sorting with CompareIDs() also tests that it gives a consistent order: only BEFORE counts as
  // less, while 0 and 1 both mean not less.
  std::sort(order.begin(), order.end(), [](LPCITEMIDLIST a, LPCITEMIDLIST b) {
    return Desktop()->CompareIDs(0, a, b) == SHELL_COMPARE_BEFORE;
  });
  std::vector<std::string> names;
  for (LPCITEMIDLIST item : order) names.push_back(Name(item));
  EXPECT_EQ(names, (std::vector<std::string>{"Computer", "Documents", "Trash", "Recent",
                                             "Favorites", "Network", "Projects", "note.txt"}));
  auto desktop = Desktop();
  EXPECT_EQ(desktop->CompareIDs(0, items[1].get(), items[0].get()), 1);
  EXPECT_EQ(desktop->CompareIDs(0, items[0].get(), items[0].get()), 0);
}

// A list that is the beginning of another sorts before it, so a parent comes before its child and
// the empty list before the drive root. The path parsed twice gives separate lists, which must
// compare equal by content.
TEST_F(DesktopFolderTest, ComparesAbsoluteListsLevelByLevel) {
  auto root = Parse("C:\\"), home = Parse("C:\\home"), me = Parse("C:\\home\\me");
  auto again = Parse("C:\\home\\me");
  auto desktop = Desktop();
  EXPECT_EQ(desktop->CompareIDs(0, root.get(), home.get()), SHELL_COMPARE_BEFORE);
  EXPECT_EQ(desktop->CompareIDs(0, me.get(), home.get()), 1);
  EXPECT_EQ(desktop->CompareIDs(0, me.get(), again.get()), 0);
  const ITEMIDLIST empty{};
  EXPECT_EQ(desktop->CompareIDs(0, &empty, root.get()), SHELL_COMPARE_BEFORE);
}

}  // namespace
