// A big folder's entries are stated on a few threads while it is listed:
// the attributes are the same as one stat each would give, a listing that
// is over looks at the disk again for VALIDATE, and a listing dropped in the
// middle gives back every list.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/cpus.h"
#include "fixtures/fs_fixture.h"
#include "fixtures/guessed_icons.h"
#include "fs/fs_items.h"

namespace fstest {
namespace {

constexpr SFGAOF kListingMask = 0xF70F0177;  // what the tree asks of every listed item
constexpr SHCONTF kAll = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
// Past where the threads start, and past the ring that holds their results.
constexpr int kEntries = 5000;

std::string CpusName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "TwoCpus" : "AllCpus";
}

class FsStatAhead : public FsFolderTest {
 protected:
  // Files of several sizes and rights, folders empty and not, links, hidden
  // names.
  void SetUp() override {
    FsFolderTest::SetUp();
    for (int i = 0; i < kEntries; ++i) {
      const std::string name = (i % 97 == 0 ? "." : "") + ("entry " + std::to_string(i));
      if (i % 50 == 0) {
        MakeDir(name);
        if (i % 100 == 0) MakeDir(name + "/inner");
      } else if (i % 301 == 0) {
        MakeLink(name, i % 2 == 0 ? "entry 1" : "nowhere");
      } else {
        MakeFile(name, std::string(static_cast<std::size_t>(i % 13), 'x'));
        if (i % 7 == 0) chmod(Path(name).c_str(), 0444);
      }
    }
  }

  // Each item's attributes asked right after it is handed out, as the tree
  // asks while it lists.
  std::map<std::string, SFGAOF> AskWhileListing(IShellFolder* folder) {
    std::map<std::string, SFGAOF> got;
    ComPtr<IEnumIDList> e;
    EXPECT_EQ(folder->EnumObjects(nullptr, kAll, e.Put()), S_OK);
    LPITEMIDLIST p = nullptr;
    ULONG fetched = 0;
    while (e->Next(1, &p, &fetched) == S_OK) {
      shellns::OwnedList item(p);
      LPCITEMIDLIST one = item.get();
      SFGAOF a = kListingMask;
      EXPECT_EQ(folder->GetAttributesOf(1, &one, &a), S_OK);
      got[DisplayName(folder, one, SHGDN_INFOLDER | SHGDN_FORPARSING)] = a;
    }
    return got;
  }
};

class FsStatAheadOnCpus : public FsStatAhead, public ::testing::WithParamInterface<bool> {};

TEST_P(FsStatAheadOnCpus, AttributesAreThoseOfOneStatEach) {
  std::map<std::string, SFGAOF> whileListing;
  {
    const Cpus cpus(GetParam());
    if (!cpus.ok()) GTEST_SKIP() << "no two CPUs to run on";
    auto listed = Folder();
    whileListing = AskWhileListing(listed.Get());
  }
  ASSERT_EQ(whileListing.size(), static_cast<std::size_t>(kEntries));
  // A folder object of its own, asked after its listing is over, states
  // each entry when asked.
  auto later = Folder();
  std::map<std::string, SFGAOF> afterwards;
  for (const shellns::OwnedList& item : List(later.Get(), kAll)) {
    LPCITEMIDLIST one = item.get();
    SFGAOF a = kListingMask;
    ASSERT_EQ(later->GetAttributesOf(1, &one, &a), S_OK);
    afterwards[DisplayName(later.Get(), one, SHGDN_INFOLDER | SHGDN_FORPARSING)] = a;
  }
  EXPECT_EQ(whileListing, afterwards);
  EXPECT_NE(whileListing.at("entry 100") & SFGAO_HASSUBFOLDER, 0u);
  EXPECT_EQ(whileListing.at("entry 50") & SFGAO_HASSUBFOLDER, 0u);
  EXPECT_NE(whileListing.at(".entry 97") & SFGAO_GHOSTED, 0u);
  EXPECT_NE(whileListing.at("entry 301") & SFGAO_LINK, 0u);
}

// The folder keeps what its listing learned of each entry, packed: asked
// again after the listing, each item's attributes are those asked while it
// was listed, and the size and date columns order the files as their stats
// do, to the nanosecond.
TEST_F(FsStatAhead, WhatTheListingLearnedIsKeptWhole) {
  const auto isPlainFile = [](int i) { return i % 50 != 0 && i % 301 != 0; };
  std::map<std::string, std::pair<timespec, off_t>> stats;
  for (int i = 0; i < kEntries; ++i) {
    if (!isPlainFile(i)) continue;
    const std::string name = (i % 97 == 0 ? "." : "") + ("entry " + std::to_string(i));
    // Neighbours share a second and differ in the nanoseconds alone.
    const timespec when{1000000000 + i / 1000, (i * 7919L) % 997};
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    stats[name] = {when, static_cast<off_t>(i % 13)};
  }
  auto folder = Folder();
  std::vector<std::string> names;
  std::vector<SFGAOF> whileListing;
  const std::vector<shellns::OwnedList> items =
      List(folder.Get(), kAll, [&](const std::vector<shellns::OwnedList>& so_far) {
        LPCITEMIDLIST one = so_far.back().get();
        SFGAOF a = kListingMask;
        ASSERT_EQ(folder->GetAttributesOf(1, &one, &a), S_OK);
        whileListing.push_back(a);
        names.push_back(DisplayName(folder.Get(), one, SHGDN_INFOLDER | SHGDN_FORPARSING));
      });
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kEntries));
  for (std::size_t i = 0; i < items.size(); ++i) {
    LPCITEMIDLIST one = items[i].get();
    SFGAOF a = kListingMask;
    ASSERT_EQ(folder->GetAttributesOf(1, &one, &a), S_OK);
    ASSERT_EQ(a, whileListing[i]) << names[i];
  }
  const auto sign = [](auto a, auto b) { return (a > b) - (a < b); };
  const auto answer = [&](LPARAM column, std::size_t i, std::size_t j) {
    const auto code = static_cast<short>(folder->CompareIDs(column, items[i].get(), items[j].get()));
    return sign(code, short{0});
  };
  int compared = 0;
  for (std::size_t i = 1; i < items.size(); ++i) {
    const auto a = stats.find(names[i - 1]), b = stats.find(names[i]);
    if (a == stats.end() || b == stats.end()) continue;
    const timespec ta = a->second.first, tb = b->second.first;
    ASSERT_EQ(answer(3, i - 1, i), sign(std::pair(ta.tv_sec, ta.tv_nsec), std::pair(tb.tv_sec, tb.tv_nsec)))
        << names[i - 1] << " and " << names[i];
    if (a->second.second != b->second.second) {
      ASSERT_EQ(answer(1, i - 1, i), sign(a->second.second, b->second.second))
          << names[i - 1] << " and " << names[i];
    }
    ++compared;
  }
  EXPECT_GT(compared, kEntries / 2);
}

// One folder object listed again after most of its entries went, and again
// after it grew past its first size: after each listing, every item's
// attributes and the size column's order are what the disk holds now.
TEST_F(FsStatAhead, ListingsOfAShrunkAndAGrownFolderAnswerWhatTheDiskHolds) {
  auto folder = Folder();
  AskWhileListing(folder.Get());
  const auto check = [&](const char* step) {
    const std::vector<shellns::OwnedList> items = List(folder.Get(), kAll);
    std::vector<std::string> names;
    for (const shellns::OwnedList& item : items) {
      names.push_back(DisplayName(folder.Get(), item.get(), SHGDN_INFOLDER | SHGDN_FORPARSING));
    }
    // A folder object of its own, listed once, as the reference.
    const std::map<std::string, SFGAOF> reference = AskWhileListing(Folder().Get());
    ASSERT_EQ(items.size(), reference.size()) << step;
    for (std::size_t i = 0; i < items.size(); ++i) {
      LPCITEMIDLIST one = items[i].get();
      SFGAOF a = kListingMask;
      ASSERT_EQ(folder->GetAttributesOf(1, &one, &a), S_OK) << step << " " << names[i];
      ASSERT_EQ(a, reference.at(names[i])) << step << " " << names[i];
      if (i == 0) continue;
      struct stat st1, st2;
      ASSERT_EQ(lstat(Path(names[i - 1]).c_str(), &st1), 0);
      ASSERT_EQ(lstat(Path(names[i]).c_str(), &st2), 0);
      if (!S_ISREG(st1.st_mode) || !S_ISREG(st2.st_mode) || st1.st_size == st2.st_size) continue;
      const auto code = static_cast<short>(folder->CompareIDs(1, items[i - 1].get(), one));
      ASSERT_EQ(code < 0, st1.st_size < st2.st_size) << step << " " << names[i - 1] << " " << names[i];
    }
  };
  for (int i = 1200; i < kEntries; ++i) {
    const std::string name = (i % 97 == 0 ? "." : "") + ("entry " + std::to_string(i));
    std::filesystem::remove_all(Path(name));
  }
  check("shrunk");
  for (int i = 0; i < 2 * kEntries; ++i) {
    MakeFile("grown " + std::to_string(i), std::string(static_cast<std::size_t>(i % 29), 'y'));
  }
  check("grown");
}

// Links are stated while the folder is read. Here every name has one
// length, so each place in the names read is also another entry's place once
// they are laid out in order, and the ".hidden" list drops some links after
// their stat: each item still gets its own target's attributes, those of a
// folder object that never lists and states each name parsed.
class FsLinksStatedWhileReading : public FsFolderTest {};

TEST_F(FsLinksStatedWhileReading, EachGetsItsOwnStat) {
  MakeDir("target_dd");
  MakeDir("target_dd/inner");
  MakeFile("target_ff", "data");
  std::string hidden;
  // Past where the names are copied on threads.
  constexpr int kLinks = 1500;
  for (int i = 0; i < kLinks; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "link %04d", (i * 7919) % kLinks);
    MakeLink(name, i % 3 == 0 ? "target_dd" : i % 3 == 1 ? "target_ff" : "nowhere");
    if (i % 5 == 0) hidden += std::string(name) + "\n";
  }
  MakeFile(".hidden", hidden);
  auto listed = Folder();
  ComPtr<IEnumIDList> e;
  ASSERT_EQ(listed->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, e.Put()), S_OK);
  auto parsed = Folder();
  LPITEMIDLIST p = nullptr;
  ULONG fetched = 0;
  std::size_t count = 0;
  while (e->Next(1, &p, &fetched) == S_OK) {
    shellns::OwnedList item(p);
    LPCITEMIDLIST one = item.get();
    SFGAOF got = kListingMask;
    ASSERT_EQ(listed->GetAttributesOf(1, &one, &got), S_OK);
    const std::string name = DisplayName(listed.Get(), one, SHGDN_INFOLDER | SHGDN_FORPARSING);
    const shellns::OwnedList again = Parse(parsed.Get(), Wide(name));
    ASSERT_TRUE(again) << name;
    LPCITEMIDLIST other = again.get();
    SFGAOF expected = kListingMask;
    ASSERT_EQ(parsed->GetAttributesOf(1, &other, &expected), S_OK);
    EXPECT_EQ(got, expected) << name;
    ++count;
  }
  EXPECT_EQ(count, 2u + kLinks - kLinks / 5);
}

TEST_F(FsStatAhead, ItemThatVanishedAfterTheListingFailsValidation) {
  auto folder = Folder();
  std::vector<shellns::OwnedList> items = List(folder.Get(), kAll);
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kEntries));
  ASSERT_EQ(unlink(Path("entry 1234").c_str()), 0);
  int gone = 0;
  for (const shellns::OwnedList& p : items) {
    LPCITEMIDLIST one = p.get();
    SFGAOF a = kListingMask;
    const HRESULT hr = folder->GetAttributesOf(1, &one, &a);
    const bool doomed = DisplayName(folder.Get(), one, SHGDN_NORMAL) == "entry 1234";
    EXPECT_EQ(hr, doomed ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : S_OK);
    gone += doomed ? 1 : 0;
  }
  EXPECT_EQ(gone, 1);
}

TEST_P(FsStatAheadOnCpus, ADroppedListingLooksAtTheDiskAgainAndLeaksNothing) {
  auto folder = Folder();
  std::vector<shellns::OwnedList> taken;
  {
    const Cpus cpus(GetParam());
    if (!cpus.ok()) GTEST_SKIP() << "no two CPUs to run on";
    ComPtr<IEnumIDList> e;
    ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, e.Put()), S_OK);
    for (int i = 0; i < 3; ++i) {  // the second read states the rest on threads
      LPITEMIDLIST p = nullptr;
      ULONG fetched = 0;
      ASSERT_EQ(e->Next(1, &p, &fetched), S_OK);
      taken.emplace_back(p);
    }
  }  // dropped here, as a collapse drops it
  const std::string name =
      DisplayName(folder.Get(), taken[2].get(), SHGDN_INFOLDER | SHGDN_FORPARSING);
  ASSERT_EQ(unlink(Path(name).c_str()), 0);
  LPCITEMIDLIST one = taken[2].get();
  SFGAOF a = kListingMask;
  EXPECT_EQ(folder->GetAttributesOf(1, &one, &a), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

INSTANTIATE_TEST_SUITE_P(Cpus, FsStatAheadOnCpus, ::testing::Bool(), CpusName);

// A thread of the listing guesses the files' icons too. Names of types no
// earlier listing had, most of them for two names far apart: the icon asked
// right after its item comes is GIO's guess for that name, and an item asked
// about meanwhile gets its own, not the one guessed for the item just listed.
class IconsWhileListing : public FsFolderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IconsWhileListing, EachNamesOwn) {
  const Cpus cpus(GetParam());
  if (!cpus.ok()) GTEST_SKIP() << "no two CPUs to run on";
  const char* const extensions[] = {"txt", "png", "pdf", "mp3", "zip"};
  for (int i = 0; i < 1500; ++i) MakeFile("n" + std::to_string(i) + ".v" + std::to_string(i % 700) +
                                           "." + extensions[i % 5]);
  auto folder = Folder();
  ComPtr<IEnumIDList> e;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, e.Put()), S_OK);
  LPITEMIDLIST p = nullptr;
  ULONG fetched = 0;
  int listed = 0;
  while (e->Next(1, &p, &fetched) == S_OK) {
    shellns::OwnedList item(p);
    const std::string name = DisplayName(folder.Get(), item.get(), SHGDN_INFOLDER | SHGDN_FORPARSING);
    if (listed++ % 100 == 50) {
      // Never listed, of a type no listed name has.
      const std::string other = "other" + std::to_string(listed) + ".x.pdf";
      shellns::OwnedList unlisted(shellns::MakeFsItem(other, false));
      EXPECT_EQ(std::string(folder->IconName(unlisted.get(), false)), GuessedTypeIcon(other));
    }
    EXPECT_EQ(std::string(folder->IconName(item.get(), false)), GuessedTypeIcon(name)) << name;
  }
  EXPECT_EQ(listed, 1500);
}

INSTANTIATE_TEST_SUITE_P(Cpus, IconsWhileListing, ::testing::Bool(), CpusName);

}  // namespace
}  // namespace fstest
