#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "fixtures/cpus.h"
#include "fixtures/fs_fixture.h"

namespace fstest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

struct ListingCase {
  const char* label;
  SHCONTF flags;
  std::vector<std::string> expected;
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.label; }

class FsListing : public FsFolderTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(FsListing, ListsWhatTheFlagsAskFor) {
  MakeDir("dir");
  MakeDir(".hiddendir");
  MakeFile("file.txt");
  MakeFile(".dotfile");
  MakeFile("listed-hidden");
  MakeFile(".hidden", "listed-hidden\n");
  MakeLink("dirlink", "dir");
  MakeLink("filelink", "file.txt");
  MakeLink("broken", "nowhere");
  auto folder = Folder();
  EXPECT_THAT(ListNames(folder.Get(), GetParam().flags),
              UnorderedElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FsListing,
    ::testing::Values(
        ListingCase{"Nothing", 0, {}}, ListingCase{"Folders", SHCONTF_FOLDERS, {"dir", "dirlink"}},
        ListingCase{"Files", SHCONTF_NONFOLDERS, {"file.txt", "filelink", "broken"}},
        ListingCase{"Both",
                    SHCONTF_FOLDERS | SHCONTF_NONFOLDERS,
                    {"dir", "dirlink", "file.txt", "filelink", "broken"}},
        ListingCase{"HiddenFolders",
                    SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN,
                    {"dir", "dirlink", ".hiddendir"}},
        ListingCase{"HiddenFiles",
                    SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                    {"file.txt", "filelink", "broken", ".dotfile", "listed-hidden", ".hidden"}},
        ListingCase{"Everything",
                    SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                    {"dir", "dirlink", ".hiddendir", "file.txt", "filelink", "broken", ".dotfile",
                     "listed-hidden", ".hidden"}}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(FsFolderTest, ItemsSayWhetherTheyAreFolders) {
  MakeDir("dir");
  MakeFile("file");
  MakeLink("dirlink", "dir");
  auto folder = Folder();
  for (const shellns::OwnedList& p : List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS)) {
    const std::string name = DisplayName(folder.Get(), p.get(), SHGDN_NORMAL);
    const BYTE kind = p.get()->mkid.abID[0];
    EXPECT_EQ(kind, name == "file" ? 0x21 : 0x20) << name;
    EXPECT_EQ(shellns::ItemSize(p.get()), 3 + name.size()) << name;
  }
}

TEST_F(FsFolderTest, NextHandsOutSeveralAtOnceAndSkipAndResetWork) {
  for (const char* n : {"a", "b", "c", "d", "e"}) MakeFile(n);
  auto folder = Folder();
  ComPtr<IEnumIDList> e;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, e.Put()), S_OK);
  LPITEMIDLIST batch[3] = {};
  ULONG got = 0;
  EXPECT_EQ(e->Next(3, batch, &got), S_OK);
  EXPECT_EQ(got, 3u);
  for (LPITEMIDLIST p : batch) shellns::OwnedList free_it(p);
  EXPECT_EQ(e->Skip(1), S_OK);
  EXPECT_EQ(e->Next(3, batch, &got), S_FALSE);
  EXPECT_EQ(got, 1u);
  shellns::OwnedList last(batch[0]);
  EXPECT_EQ(e->Skip(1), S_FALSE);
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Skip(5), S_OK);
  EXPECT_EQ(e->Next(1, batch, &got), S_FALSE);
  EXPECT_EQ(got, 0u);
}

// Entries come in the order of the name column, so that a sort by it finds
// them in place; a look at the first entry alone gets the first of them.
TEST_F(FsFolderTest, EntriesComeInTheNameColumnsOrder) {
  for (const char* n : {"file10", "File9", "b", "A", "file9.txt"}) MakeFile(n);
  for (const char* n : {"zeta", "Alpha"}) MakeDir(n);
  MakeLink("middle", "zeta");
  auto folder = Folder();
  const SHCONTF all = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  EXPECT_THAT(ListNames(folder.Get(), all), ElementsAreArray({"Alpha", "middle", "zeta", "A", "b",
                                                              "File9", "file9.txt", "file10"}));
  std::vector<shellns::OwnedList> items = List(folder.Get(), all);
  for (std::size_t i = 1; i < items.size(); ++i) {
    EXPECT_EQ(folder->CompareIDs(0, items[i - 1].get(), items[i].get()), SHELL_COMPARE_BEFORE);
  }
  ComPtr<IEnumIDList> e;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, e.Put()), S_OK);
  LPITEMIDLIST first = nullptr;
  ULONG got = 0;
  ASSERT_EQ(e->Next(1, &first, &got), S_OK);
  shellns::OwnedList owned(first);
  EXPECT_EQ(folder->CompareIDs(0, first, items[3].get()), 0);
}

// A big folder gives its first entry before it is read whole; then every
// other entry follows once, in the name column's order.
TEST_F(FsFolderTest, ABigFolderHandsOutEachEntryOnceTheRestInOrder) {
  constexpr int kFiles = 700;
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back("f" + std::to_string(i));
    MakeFile(names.back());
  }
  auto folder = Folder();
  const std::vector<std::string> listed = ListNames(folder.Get(), SHCONTF_NONFOLDERS);
  EXPECT_THAT(listed, UnorderedElementsAreArray(names));
  std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_NONFOLDERS);
  ASSERT_EQ(items.size(), names.size());
  for (std::size_t i = 2; i < items.size(); ++i) {
    EXPECT_EQ(folder->CompareIDs(0, items[i - 1].get(), items[i].get()), SHELL_COMPARE_BEFORE);
  }
}

// A folder that takes several reads, reset after a few entries, lists each
// entry once again, the rest in order.
TEST_F(FsFolderTest, ResetInTheMiddleOfAFolderOfSeveralReadsStartsOver) {
  constexpr int kFiles = 3000;  // about 100 KB of entries
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back("entry-" + std::to_string(i));
    MakeFile(names.back());
  }
  auto folder = Folder();
  ComPtr<IEnumIDList> e;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, e.Put()), S_OK);
  LPITEMIDLIST batch[10] = {};
  ULONG got = 0;
  ASSERT_EQ(e->Next(10, batch, &got), S_OK);
  for (LPITEMIDLIST p : batch) shellns::OwnedList free_it(p);
  ASSERT_EQ(e->Reset(), S_OK);
  std::vector<shellns::OwnedList> items;
  LPITEMIDLIST one = nullptr;
  while (e->Next(1, &one, &got) == S_OK) items.emplace_back(one);
  std::vector<std::string> listed;
  for (const shellns::OwnedList& p : items)
    listed.push_back(DisplayName(folder.Get(), p.get(), SHGDN_NORMAL));
  EXPECT_THAT(listed, UnorderedElementsAreArray(names));
  for (std::size_t i = 2; i < items.size(); ++i) {
    EXPECT_EQ(folder->CompareIDs(0, items[i - 1].get(), items[i].get()), SHELL_COMPARE_BEFORE);
  }
}

// Links are stated while the folder is read; those of a kind not asked for
// are passed over, and each link listed keeps the stat of its own target.
TEST_F(FsFolderTest, LinksOfTheKindAskedForKeepTheirOwnStats) {
  MakeDir("target-dir");
  MakeFile("target-file", "content");
  for (int i = 0; i < 20; ++i) {
    MakeLink("to-file-" + std::to_string(i), "target-file");
    MakeLink("to-dir-" + std::to_string(i), "target-dir");
  }
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(items.size(), 21u);
  for (const shellns::OwnedList& p : items) {
    const std::string name = DisplayName(folder.Get(), p.get(), SHGDN_NORMAL);
    LPCITEMIDLIST one = p.get();
    SFGAOF a = SFGAO_FOLDER | SFGAO_LINK;
    ASSERT_EQ(folder->GetAttributesOf(1, &one, &a), S_OK) << name;
    EXPECT_EQ(a, name == "target-dir" ? SFGAO_FOLDER : SFGAO_FOLDER | SFGAO_LINK) << name;
  }
}

// A big folder (stated ahead on threads) read to its end says so on every
// later call, and a reset lists every entry once more, in the same order.
TEST_F(FsFolderTest, ABigFolderStaysAtItsEndUntilReset) {
  constexpr int kFiles = 1500;
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back("item " + std::to_string(i));
    MakeFile(names.back());
  }
  auto folder = Folder();
  ComPtr<IEnumIDList> e;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, e.Put()), S_OK);
  const auto listRest = [&] {
    std::vector<std::string> listed;
    LPITEMIDLIST one = nullptr;
    ULONG got = 0;
    while (e->Next(1, &one, &got) == S_OK) {
      const shellns::OwnedList owned(one);
      listed.push_back(DisplayName(folder.Get(), one, SHGDN_NORMAL));
    }
    return listed;
  };
  const std::vector<std::string> listed = listRest();
  EXPECT_THAT(listed, UnorderedElementsAreArray(names));
  for (int again = 0; again < 2; ++again) {
    LPITEMIDLIST batch[2] = {};
    ULONG got = 7;
    EXPECT_EQ(e->Next(2, batch, &got), S_FALSE);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(e->Skip(1), S_FALSE);
  }
  ASSERT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(listRest(), listed);
}

// Names whose keys cannot order them (letters beyond ASCII, bytes that are
// no text, digit runs too long for a key) still come in the name column's
// order among all the others, in a small folder and in one big enough to be
// sorted on threads.
class FsHardNames : public FsFolderTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(FsHardNames, NamesTheirKeysCannotOrderComeInOrderToo) {
  std::vector<std::string> pieces = {
      "a", "A", "b", "0", "1",  "10", "\xC3\xA9", "\xC3\x89", "E", "\xFF", "\xE2\x84\xAA",
      "k", "-", " ", ".", "zz", "e",  "9"};
  pieces.push_back(std::string(60, '5'));  // runs too long for a key
  pieces.push_back(std::string(200, '3'));
  std::mt19937 random(3);
  std::set<std::string> names;
  while (names.size() < GetParam()) {
    std::string name;
    for (int n = 1 + static_cast<int>(random() % 5); n > 0; --n) {
      name += pieces[random() % pieces.size()];
    }
    if (name.size() <= 255 && name != "." && name != "..") names.insert(name);
  }
  for (const std::string& n : names) MakeFile(n);
  // No piece spells a "d": the folders' names are not among the files'.
  for (const char* n : {"d\xC3\xA9j\xC3\xA0", "D\xC3\xA9j\xC3\xA0 2", "d1"}) MakeDir(n);
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items =
      List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
  ASSERT_EQ(items.size(), names.size() + 3);
  for (std::size_t i = 2; i < items.size(); ++i) {
    EXPECT_EQ(folder->CompareIDs(0, items[i - 1].get(), items[i].get()), SHELL_COMPARE_BEFORE)
        << DisplayName(folder.Get(), items[i - 1].get(), SHGDN_NORMAL) << " / "
        << DisplayName(folder.Get(), items[i].get(), SHGDN_NORMAL);
  }
}


// Names alike for longer than a key holds (a long shared start, then case,
// numbers or letters beyond ASCII that differ) come in order as well, files
// and folders, however readdir happens to return them.
TEST_P(FsHardNames, NamesThatShareALongStartComeInOrder) {
  const std::vector<std::string> starts = {"Quarterly report of the year ",
                                           "quarterly Report of the Year ", "Quarterly report 0"};
  const std::vector<std::string> ends = {"1", "01", "2", "10", "a", "B", "b", "\xC3\xA9", "E",
                                         "\xE2\x84\xAA", "k", " ", "-"};
  std::mt19937 random(5);
  std::set<std::string> names;
  while (names.size() < GetParam()) {
    std::string name = starts[random() % starts.size()];
    for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) name += ends[random() % ends.size()];
    names.insert(name);
  }
  std::size_t dirs = 0;
  for (const std::string& n : names) {
    if (dirs * 5 < names.size() && random() % 5 == 0) {
      MakeDir(n);
      ++dirs;
    } else {
      MakeFile(n);
    }
  }
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
  ASSERT_EQ(items.size(), names.size());
  for (std::size_t i = 2; i < items.size(); ++i) {
    EXPECT_EQ(folder->CompareIDs(0, items[i - 1].get(), items[i].get()), SHELL_COMPARE_BEFORE)
        << DisplayName(folder.Get(), items[i - 1].get(), SHGDN_NORMAL) << " / "
        << DisplayName(folder.Get(), items[i].get(), SHGDN_NORMAL);
  }
}
INSTANTIATE_TEST_SUITE_P(Sizes, FsHardNames, ::testing::Values(400, 3000));

// Half the names begin with a sign that folds to a letter, so their keys
// put them after all the others, though all but one of those come before
// them. A listing on two CPUs checks its order in halves, and the one pair
// out of order lies where the halves meet (the first entry handed out, taken
// from the first few read, is almost surely one of the others).
TEST_F(FsFolderTest, ABigFolderFindsAPairOutOfOrderWhereItsCheckIsSplit) {
  constexpr int kEach = 1500;
  char name[32];
  for (int i = 0; i < kEach; ++i) {
    std::snprintf(name, sizeof name, "k%04d", i);
    MakeFile(name);
    std::snprintf(name, sizeof name, "\xE2\x84\xAA%04d", 5000 + i);  // the kelvin sign
    MakeFile(name);
  }
  MakeFile("k9999");
  const Cpus cpus(true);
  if (!cpus.ok()) GTEST_SKIP() << "no two CPUs to run on";
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_NONFOLDERS);
  ASSERT_EQ(items.size(), 2u * kEach + 1);
  for (std::size_t i = 2; i < items.size(); ++i) {
    EXPECT_EQ(folder->CompareIDs(0, items[i - 1].get(), items[i].get()), SHELL_COMPARE_BEFORE)
        << DisplayName(folder.Get(), items[i - 1].get(), SHGDN_NORMAL) << " / "
        << DisplayName(folder.Get(), items[i].get(), SHGDN_NORMAL);
  }
}

TEST_F(FsFolderTest, EmptyFolderListsNothing) {
  auto folder = Folder();
  EXPECT_THAT(ListNames(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN),
              IsEmpty());
}

TEST_F(FsFolderTest, MissingFolderFailsToList) {
  auto folder = shellns::CreateFsFolder(Path("gone"), "C:\\gone");
  ComPtr<IEnumIDList> e;
  EXPECT_EQ(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, e.Put()),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(e);
}

TEST_F(FsFolderTest, HiddenListTakesOneNamePerLine) {
  MakeFile("a");
  MakeFile("b");
  MakeFile("c d");
  MakeFile(".hidden", "a\r\nc d\n\nnot-there\n");
  auto folder = Folder();
  EXPECT_THAT(ListNames(folder.Get(), SHCONTF_NONFOLDERS), UnorderedElementsAre("b"));
}

}  // namespace
}  // namespace fstest
