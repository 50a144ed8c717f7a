/*
 * Checks the order in which a folder's items sort. NaturalCompare is tested directly on pairs of
 * strings, while the FsCompare tests make real files and go through IShellFolder::CompareIDs,
 * either by sorting a whole listing with it or by comparing chosen items. The column number picks
 * the key: 0 for name, 1 for size, 2 for type and 3 for date. Sizes may come from what a folder
 * object learned earlier, so some tests depend on when a file changes relative to the listing.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "fixtures/fs_fixture.h"
#include "items/natural_compare.h"

namespace fstest {
namespace {

using ::testing::ElementsAre;

// Reduces a result to -1, 0 or 1, so the tests rely on its sign and not its size: 5 gives 1 - 0 =
// 1, and -3 gives 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

// Names equal but for case fall back to their bytes, so "A" (0x41) comes before "a" (0x61). The
// 20-digit and 21-digit numbers do not fit in 64 bits, so digit runs must compare correctly beyond
// that range. Bytes that are not valid UTF-8 still need a fixed order.
TEST(NaturalCompare, NumbersByValueLettersWithoutCase) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"file9", "file10", -1},
      {"file10", "file9", 1},
      {"a", "B", -1},
      {"B", "a", 1},
      {"x2y10", "x2y9", 1},
      {"007", "7", -1},  // zeros tie, bytes decide
      {"a", "A", 1},
      {"A", "a", -1},
      {"abc", "abc", 0},
      {"ab", "abc", -1},
      {"", "a", -1},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\xA9", -1},
      {"z", "\xC3\xA9", -1},
      {"a\xFF", "a\xFE", 1},
      {"99999999999999999999", "100000000000000000000", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(shellns::NaturalCompare(c.a, c.b)), c.order) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, or a sort using this comparison could not be
    // relied on.
    EXPECT_EQ(Sign(shellns::NaturalCompare(c.b, c.a)), -c.order) << c.b << " vs " << c.a;
  }
}

class FsCompare : public FsFolderTest {
 protected:
  // The display names of the listed items sorted by a column.
  std::vector<std::string> SortedBy(LPARAM column) {
    auto folder = Folder();
    std::vector<shellns::OwnedList> items =
        List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    std::sort(items.begin(), items.end(),
              [&](const shellns::OwnedList& a, const shellns::OwnedList& b) {
                const HRESULT hr = folder->CompareIDs(column, a.get(), b.get());
                EXPECT_TRUE(hr == 0 || hr == 1 || hr == SHELL_COMPARE_BEFORE) << hr;
                // Only "before" counts as less. Both 0 and 1 give false, so equal items are not
                // less than each other, as std::sort requires.
                return hr == SHELL_COMPARE_BEFORE;
              });
    std::vector<std::string> names;
    for (const shellns::OwnedList& p : items)
      names.push_back(DisplayName(folder.Get(), p.get(), SHGDN_NORMAL));
    return names;
  }
  // Sets access and modification time alike, in whole seconds, and on a link itself rather than
  // its target. A failed assertion here leaves only this helper, not the calling test.
  void SetTime(const std::string& rel, time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path(rel).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
};

TEST_F(FsCompare, ByNameFoldersFirstThenNaturalOrder) {
  for (const char* f : {"file10", "file9", "File1", "apple", "Zebra"}) MakeFile(f);
  for (const char* d : {"zdir", "Adir"}) MakeDir(d);
  // Folders lead whatever their names, so zdir precedes apple. Among the files case is ignored and
  // numbers go by value: File1, file9, file10.
  EXPECT_THAT(SortedBy(0),
              ElementsAre("Adir", "zdir", "apple", "File1", "file9", "file10", "Zebra"));
}

TEST_F(FsCompare, BySizeTypeAndDate) {
  MakeFile("big.txt", std::string(300, 'x'));
  MakeFile("small.txt", "x");
  MakeFile("mid.png", std::string(30, 'x'));
  MakeFile("other.png", std::string(30, 'x'));
  MakeDir("dir");
  SetTime("big.txt", 1000);
  SetTime("small.txt", 3000);
  SetTime("mid.png", 2000);
  SetTime("other.png", 500);
  // The two 30-byte files tie on size and fall back to name, so mid.png precedes other.png.
  EXPECT_THAT(SortedBy(1), ElementsAre("dir", "small.txt", "mid.png", "other.png", "big.txt"));
  // Which type comes first is left open. The checks ask only that the folder leads and that files
  // of one type are neighbours.
  const auto by_type = SortedBy(2);
  ASSERT_EQ(by_type.size(), 5u);
  EXPECT_EQ(by_type[0], "dir");
  const auto png = std::find(by_type.begin(), by_type.end(), "mid.png");
  ASSERT_NE(png, by_type.end());
  EXPECT_EQ(*(png + 1), "other.png");  // same type side by side, then by name
  const auto txt = std::find(by_type.begin(), by_type.end(), "big.txt");
  ASSERT_NE(txt, by_type.end());
  EXPECT_EQ(*(txt + 1), "small.txt");
  // The times run 500, 1000, 2000, 3000. The folder's time was never set, yet it still comes
  // first.
  EXPECT_THAT(SortedBy(3), ElementsAre("dir", "other.png", "big.txt", "mid.png", "small.txt"));
}

TEST_F(FsCompare, ColumnsWorkForItemsNeverListed) {
  MakeFile("a", "1234");
  MakeFile("b", "1");
  auto folder = Folder();
  shellns::OwnedList a = Parse(folder.Get(), u"a"), b = Parse(folder.Get(), u"b");
  // Neither item was listed, so the folder has to find the sizes itself: 4 bytes against 1.
  EXPECT_EQ(folder->CompareIDs(1, a.get(), b.get()), 1);
  EXPECT_EQ(folder->CompareIDs(1, b.get(), a.get()), SHELL_COMPARE_BEFORE);
  EXPECT_EQ(folder->CompareIDs(0, a.get(), a.get()), 0);
}

TEST_F(FsCompare, SizesAreThoseTheListingLearned) {
  MakeFile("a", "12");
  MakeFile("b", "1");
  auto folder = Folder();
  std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_NONFOLDERS);
  for (const shellns::OwnedList& p : items) {
    LPCITEMIDLIST item = p.get();
    SFGAOF attributes = SFGAO_FILESYSTEM;
    ASSERT_EQ(folder->GetAttributesOf(1, &item, &attributes), S_OK);
  }
  MakeFile("b", "12345");  // grows after the listing: the folder goes by what it saw
  shellns::OwnedList a = Parse(folder.Get(), u"a"), b = Parse(folder.Get(), u"b");
  // This folder still goes by 2 bytes against 1, so a sorts after b. The fresh one below sees 2
  // against 5 and reverses the order.
  EXPECT_EQ(folder->CompareIDs(1, a.get(), b.get()), 1);
  auto fresh = Folder();
  EXPECT_EQ(fresh->CompareIDs(1, a.get(), b.get()), SHELL_COMPARE_BEFORE);
}

TEST_F(FsCompare, DeeperListsCompareLevelByLevel) {
  MakeDir("sub");
  MakeFile("sub/x10");
  MakeFile("sub/x9");
  auto folder = Folder();
  shellns::OwnedList sub = Parse(folder.Get(), u"sub");
  shellns::OwnedList x9 = Parse(folder.Get(), u"sub\\x9"), x10 = Parse(folder.Get(), u"sub\\x10");
  shellns::OwnedList again = Parse(folder.Get(), u"sub\\x9");
  EXPECT_EQ(folder->CompareIDs(0, x9.get(), x10.get()), SHELL_COMPARE_BEFORE);
  EXPECT_EQ(folder->CompareIDs(0, x10.get(), x9.get()), 1);
  // The two lists were parsed separately, so equality has to come from their contents and not from
  // their addresses.
  EXPECT_EQ(folder->CompareIDs(0, x9.get(), again.get()), 0);
  // When one list is the beginning of the other, the shorter one, here the parent folder, comes
  // first.
  EXPECT_EQ(folder->CompareIDs(0, sub.get(), x9.get()), SHELL_COMPARE_BEFORE);
  EXPECT_EQ(folder->CompareIDs(0, x9.get(), sub.get()), 1);
}

}  // namespace
}  // namespace fstest
