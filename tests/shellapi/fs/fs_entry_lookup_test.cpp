// Questions about any entry of a listing, in any order, while the listing
// runs and after it: the answers are the disk's and a fresh folder's, for
// names that sort next to each other but differ in their bytes, for entries
// gone, made again, renamed, and for a listing started over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/fs_fixture.h"
#include "fs/fs_items.h"

namespace fstest {
namespace {

constexpr SFGAOF kListingMask = 0xF70F0177;  // what the tree asks of every listed item
constexpr SHCONTF kAll = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;

// Names the name column puts side by side while their bytes differ.
const char* const kCloseNames[] = {
    "Apple",       "apple",         "APPLE",          "apple ",          "a 1",
    "a 01",        "a 001",         "a1",             "a01",             "A 1",
    "caf\xC3\xA9", "cafe\xCC\x81",  "CAF\xC3\x89",    "Caf\xC3\xA9s",    "bad\xFF",
    "bad\xFE",     "bad\xFF\xFE",   ".apple",         ".Apple",          "x",
    "x.txt",       "X.txt",         "file9",          "file10",          "file09",
    "\xC3\x85ngstr\xC3\xB6m",       "A\xCC\x8Angstro\xCC\x88m",         "z 18446744073709551616",
    "z 18446744073709551615",       "z 018446744073709551616",
};

enum Kind { kFile, kDir, kLinkToDir, kBrokenLink };

class FsEntryLookup : public FsFolderTest, public ::testing::WithParamInterface<int> {
 protected:
  // Each close name as a file, a folder and a link (listed among the
  // folders, each after every file), and fillers of every kind: GetParam()
  // of them (past 1024 the listing states on threads).
  void SetUp() override {
    FsFolderTest::SetUp();
    MakeDir("target");
    MakeDir("target/inner");
    int i = 0;
    for (const char* close : kCloseNames) {
      Make(close, kFile, i++);
      Make(std::string("dir ") + close, kDir, i++);
      Make(std::string("~link ") + close, kLinkToDir, i++);
    }
    std::mt19937 rng(18);
    const std::string pieces[] = {"a", "A",  "b", "0", "1", "01",
                                  " ", ".", "_", "\xC3\xA9", "E\xCC\x81"};
    std::set<std::string> made;
    while (static_cast<int>(made.size()) < GetParam()) {
      std::string name;
      const int n = 1 + static_cast<int>(rng() % 6);
      for (int k = 0; k < n; ++k) name += pieces[rng() % std::size(pieces)];
      name += "~" + std::to_string(made.size());
      made.insert(name);
      const unsigned r = rng() % 20;
      Make(name, r == 0 ? kDir : r == 1 ? kLinkToDir : r == 2 ? kBrokenLink : kFile, i++);
    }
  }

  void Make(const std::string& name, Kind kind, int i) {
    switch (kind) {
      case kFile:
        MakeFile(name, std::string(static_cast<std::size_t>(i % 17), 'x'));
        break;
      case kDir:
        MakeDir(name);
        if (i % 2 == 0) MakeDir(name + "/inner");
        break;
      case kLinkToDir:
        MakeLink(name, "target");
        break;
      case kBrokenLink:
        MakeLink(name, "nowhere");
        break;
    }
  }

  // The entry's name as its bytes on disk.
  static std::string NameOf(IShellFolder*, LPCITEMIDLIST item) {
    return std::string(shellns::FsItemName(item));
  }

  static HRESULT Attributes(IShellFolder* folder, LPCITEMIDLIST item, SFGAOF asked, SFGAOF* a) {
    *a = asked;
    return folder->GetAttributesOf(1, &item, a);
  }

  // A folder object of its own, listed once and asked about each item as it
  // came, as the tree asks: the attributes by name.
  std::map<std::string, SFGAOF> Reference() const {
    auto folder = Folder();
    std::map<std::string, SFGAOF> got;
    for (const shellns::OwnedList& item : List(folder.Get(), kAll)) {
      SFGAOF a = 0;
      EXPECT_EQ(Attributes(folder.Get(), item.get(), kListingMask, &a), S_OK);
      got[NameOf(folder.Get(), item.get())] = a;
    }
    return got;
  }

  // Lists folder whole; after each item, with odd 1 in ask_every, asks
  // about an earlier one, checked against reference.
  std::vector<shellns::OwnedList> ListAsking(IShellFolder* folder,
                                             const std::map<std::string, SFGAOF>& reference,
                                             unsigned ask_every, std::mt19937& rng) {
    return List(folder, kAll, [&](const std::vector<shellns::OwnedList>& items) {
      if (rng() % ask_every != 0) return;
      const LPCITEMIDLIST earlier = items[rng() % items.size()].get();
      SFGAOF a = 0;
      EXPECT_EQ(Attributes(folder, earlier, kListingMask, &a), S_OK);
      EXPECT_EQ(a, reference.at(NameOf(folder, earlier))) << NameOf(folder, earlier);
    });
  }

  static std::vector<std::size_t> Shuffled(std::size_t n, std::mt19937& rng) {
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    return order;
  }

  // Whether the entry is a folder by its item's question, without VALIDATE.
  static bool ShowsAsFolder(IShellFolder* folder, LPCITEMIDLIST item) {
    SFGAOF a = 0;
    EXPECT_EQ(Attributes(folder, item, SFGAO_FOLDER, &a), S_OK) << NameOf(folder, item);
    return (a & SFGAO_FOLDER) != 0;
  }
};

std::string EntriesName(const ::testing::TestParamInfo<int>& info) {
  return info.param < 1024 ? "Small" : "StatedOnThreads";
}

TEST_P(FsEntryLookup, QuestionsInAnyOrderAnswerAsAFreshFolderDuringAndAfterTheListing) {
  const std::map<std::string, SFGAOF> reference = Reference();
  ASSERT_EQ(reference.size(), std::size(kCloseNames) * 3 + GetParam() + 1);
  std::mt19937 rng(7);
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items = ListAsking(folder.Get(), reference, 3, rng);
  ASSERT_EQ(items.size(), reference.size());
  // The same items of the reference folder, for the columns.
  auto other = Folder();
  std::map<std::string, shellns::OwnedList> theirs;
  for (shellns::OwnedList& item : List(other.Get(), kAll)) {
    theirs.emplace(NameOf(other.Get(), item.get()), std::move(item));
  }
  const std::vector<std::size_t> order = Shuffled(items.size(), rng);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const LPCITEMIDLIST item = items[order[k]].get();
    const std::string name = NameOf(folder.Get(), item);
    ASSERT_EQ(DisplayName(folder.Get(), item, SHGDN_NORMAL),
              DisplayName(other.Get(), theirs.at(name).get(), SHGDN_NORMAL));
    SFGAOF a = 0;
    ASSERT_EQ(Attributes(folder.Get(), item, kListingMask & ~SFGAO_VALIDATE, &a), S_OK) << name;
    ASSERT_EQ(a, reference.at(name) & ~SFGAO_VALIDATE) << name;
    ASSERT_EQ(Attributes(folder.Get(), item, kListingMask, &a), S_OK) << name;
    ASSERT_EQ(a, reference.at(name)) << name;
    // Size, type and date against a random other item, as the other folder
    // orders the same two.
    const LPCITEMIDLIST with = items[order[(k * 7 + 3) % order.size()]].get();
    const std::string with_name = NameOf(folder.Get(), with);
    for (const LPARAM column : {0, 1, 2, 3}) {
      ASSERT_EQ(folder->CompareIDs(column, item, with),
                other->CompareIDs(column, theirs.at(name).get(), theirs.at(with_name).get()))
          << column << " " << name << " " << with_name;
    }
  }
}

// A link is stated while the folder is read: its target's kind as the
// listing saw it answers every later question without VALIDATE, wherever in
// the listing the link lies, while the next listing looks again.
TEST_P(FsEntryLookup, AListedEntryIsAnsweredFromTheListingsOwnStat) {
  std::mt19937 rng(11);
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items = List(folder.Get(), kAll);
  std::vector<std::size_t> links;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string name = NameOf(folder.Get(), items[i].get());
    std::error_code error;
    if (std::filesystem::read_symlink(Path(name), error) == "target") links.push_back(i);
  }
  ASSERT_GE(links.size(), std::size(kCloseNames));
  std::filesystem::remove_all(Path("target"));
  MakeFile("target");
  for (const std::size_t i : Shuffled(links.size(), rng)) {
    EXPECT_TRUE(ShowsAsFolder(folder.Get(), items[links[i]].get()))
        << NameOf(folder.Get(), items[links[i]].get());
  }
  const std::vector<shellns::OwnedList> again = List(folder.Get(), kAll);
  std::size_t folders = 0;
  for (const shellns::OwnedList& item : again) {
    const std::string name = NameOf(folder.Get(), item.get());
    std::error_code error;
    if (std::filesystem::read_symlink(Path(name), error) == "target") {
      folders += ShowsAsFolder(folder.Get(), item.get()) ? 1 : 0;
    }
  }
  EXPECT_EQ(folders, 0u);
}

// Entries deleted behind the folder's back fail their next validation and
// every question after it; one made again by the same name, of the other
// kind, answers as what it is now. A name never listed but made while the
// listing runs, asked about and deleted again, is gone once the listing is
// complete.
TEST_P(FsEntryLookup, GoneEntriesStayGoneAndOnesMadeAgainAnswerAsTheyAreNow) {
  std::mt19937 rng(13);
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items =
      List(folder.Get(), kAll, [&](const std::vector<shellns::OwnedList>& so_far) {
        if (so_far.size() != 3) return;
        // The folder is read whole by now.
        MakeFile("late entry", "late");
        const shellns::OwnedList late(shellns::MakeFsItem("late entry", false));
        SFGAOF a = 0;
        ASSERT_EQ(Attributes(folder.Get(), late.get(), SFGAO_VALIDATE | SFGAO_FOLDER, &a), S_OK);
        ASSERT_EQ(unlink(Path("late entry").c_str()), 0);
      });
  {
    const shellns::OwnedList late(shellns::MakeFsItem("late entry", false));
    SFGAOF a = 0;
    EXPECT_NE(Attributes(folder.Get(), late.get(), SFGAO_FOLDER, &a), S_OK);
  }
  std::vector<std::size_t> doomed = Shuffled(items.size(), rng);
  doomed.resize(items.size() / 5);
  std::map<std::size_t, bool> was_folder;
  for (const std::size_t i : doomed) {
    const std::string name = NameOf(folder.Get(), items[i].get());
    if (name == "target") continue;
    struct stat st;
    ASSERT_EQ(lstat(Path(name).c_str(), &st), 0) << name;
    was_folder[i] = S_ISDIR(st.st_mode);
    std::filesystem::remove_all(Path(name));
  }
  for (const auto& [i, folder_before] : was_folder) {
    const LPCITEMIDLIST item = items[i].get();
    SFGAOF a = 0;
    EXPECT_EQ(Attributes(folder.Get(), item, SFGAO_VALIDATE | SFGAO_FOLDER, &a),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
        << NameOf(folder.Get(), item);
    EXPECT_EQ(Attributes(folder.Get(), item, SFGAO_FOLDER, &a),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
        << NameOf(folder.Get(), item);
  }
  // Made again, a folder as a file and the rest as folders.
  for (const auto& [i, folder_before] : was_folder) {
    const std::string name = NameOf(folder.Get(), items[i].get());
    if (folder_before) {
      MakeFile(name);
    } else {
      MakeDir(name);
    }
  }
  for (const auto& [i, folder_before] : was_folder) {
    EXPECT_EQ(ShowsAsFolder(folder.Get(), items[i].get()), !folder_before)
        << NameOf(folder.Get(), items[i].get());
  }
}

// Renamed as a user renames (F2): the new name answers for the entry, the
// old one is gone, and a name whose entry went behind the folder's back
// answers for what was renamed to it.
TEST_P(FsEntryLookup, RenamedEntriesAnswerByTheirNewNames) {
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items = List(folder.Get(), kAll);
  std::map<std::string, LPCITEMIDLIST> by_name;
  for (const shellns::OwnedList& item : items) {
    by_name[NameOf(folder.Get(), item.get())] = item.get();
  }
  struct Case {
    const char* from;
    const char* to;
    const char* gone_before;  // deleted on disk first, unknown to the folder
  };
  const Case cases[] = {
      {"Apple", "aPPLE", nullptr},
      {"a 01", "a 0001", nullptr},
      {"dir caf\xC3\xA9", "dir CAFE\xCC\x81", nullptr},
      {"x.txt", "dir x", "dir x"},           // a file to where a folder was
      {"dir a1", "file9", "file9"},          // a folder to where a file was
      {"~link apple", "~link a01", "~link a01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const LPCITEMIDLIST item = by_name.at(c.from);
    SFGAOF before = 0;
    ASSERT_EQ(Attributes(folder.Get(), item, kListingMask, &before), S_OK);
    if (c.gone_before != nullptr) {
      // Known to the folder, then gone.
      SFGAOF a = 0;
      ASSERT_EQ(Attributes(folder.Get(), by_name.at(c.gone_before), kListingMask, &a), S_OK);
      std::filesystem::remove_all(Path(c.gone_before));
    }
    LPITEMIDLIST renamed = nullptr;
    ASSERT_EQ(folder->SetNameOf(nullptr, item, Wide(c.to).c_str(), SHGDN_NORMAL, &renamed), S_OK);
    const shellns::OwnedList owned(renamed);
    SFGAOF after = 0;
    ASSERT_EQ(Attributes(folder.Get(), renamed, kListingMask & ~SFGAO_VALIDATE, &after), S_OK);
    EXPECT_EQ(after, before & ~SFGAO_VALIDATE);
    ASSERT_EQ(Attributes(folder.Get(), renamed, kListingMask, &after), S_OK);
    EXPECT_EQ(after, before);
    SFGAOF a = 0;
    EXPECT_EQ(Attributes(folder.Get(), item, SFGAO_VALIDATE, &a),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  }
  const std::map<std::string, SFGAOF> reference = Reference();
  for (const shellns::OwnedList& item : List(folder.Get(), kAll)) {
    SFGAOF a = 0;
    ASSERT_EQ(Attributes(folder.Get(), item.get(), kListingMask, &a), S_OK);
    const std::string name = NameOf(folder.Get(), item.get());
    EXPECT_EQ(a, reference.at(name)) << name;
  }
}

// A listing started over in its middle and again at its end hands every
// entry out once more after those it gave before; questions in between and
// after answer as a fresh folder does, from the entries as listed last, and
// an entry that went before the restart stays gone.
TEST_P(FsEntryLookup, AListingStartedOverAnswersAsAFreshFolder) {
  std::map<std::string, SFGAOF> reference = Reference();
  std::mt19937 rng(17);
  auto folder = Folder();
  ComPtr<IEnumIDList> e;
  ASSERT_EQ(folder->EnumObjects(nullptr, kAll, e.Put()), S_OK);
  std::vector<shellns::OwnedList> items;
  std::string gone_name;  // of an entry deleted below
  // Asks about entries handed out since this pass began: what earlier
  // passes alone handed out may still answer from their stats.
  const auto listAsking = [&](std::size_t limit) {
    LPITEMIDLIST p = nullptr;
    ULONG fetched = 0;
    const std::size_t from = items.size();
    for (std::size_t n = 0; n < limit && e->Next(1, &p, &fetched) == S_OK; ++n) {
      items.emplace_back(p);
      const LPCITEMIDLIST earlier = items[from + rng() % (items.size() - from)].get();
      if (NameOf(folder.Get(), earlier) == gone_name) continue;
      SFGAOF a = 0;
      ASSERT_EQ(Attributes(folder.Get(), earlier, kListingMask, &a), S_OK);
      ASSERT_EQ(a, reference.at(NameOf(folder.Get(), earlier))) << NameOf(folder.Get(), earlier);
    }
  };
  const std::size_t half = reference.size() / 2;
  listAsking(half);
  // One handed out and asked about, then gone: the folder learns so from a
  // failed validation.
  const auto dir =
      std::find_if(items.begin() + 1, items.end(), [&](const shellns::OwnedList& item) {
        return NameOf(folder.Get(), item.get()).rfind("dir ", 0) == 0;
      });
  ASSERT_NE(dir, items.end());
  const LPCITEMIDLIST gone = dir->get();
  gone_name = NameOf(folder.Get(), gone);
  SFGAOF a = 0;
  ASSERT_EQ(Attributes(folder.Get(), gone, kListingMask, &a), S_OK);
  std::filesystem::remove_all(Path(gone_name));
  ASSERT_EQ(Attributes(folder.Get(), gone, SFGAO_VALIDATE, &a),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // The links' target changes kind: only the entries listed after the
  // restart know.
  std::filesystem::remove_all(Path("target"));
  MakeFile("target");
  reference = Reference();
  ASSERT_EQ(e->Reset(), S_OK);
  listAsking(SIZE_MAX);
  ASSERT_EQ(e->Reset(), S_OK);
  listAsking(SIZE_MAX);
  EXPECT_EQ(items.size(), half + 2 * reference.size());
  for (const std::size_t i : Shuffled(items.size(), rng)) {
    const std::string name = NameOf(folder.Get(), items[i].get());
    if (name == gone_name) continue;
    ASSERT_EQ(Attributes(folder.Get(), items[i].get(), kListingMask & ~SFGAO_VALIDATE, &a), S_OK);
    ASSERT_EQ(a, reference.at(name) & ~SFGAO_VALIDATE) << name;
  }
  EXPECT_EQ(Attributes(folder.Get(), gone, SFGAO_FOLDER, &a),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

INSTANTIATE_TEST_SUITE_P(Entries, FsEntryLookup, ::testing::Values(40, 2500), EntriesName);

}  // namespace
}  // namespace fstest
