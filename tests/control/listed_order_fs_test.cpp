// A real folder's children in the tree's order. The file-system listing
// hands most of its items out in the name column's order already; whatever
// the sort and whatever came between, the children end in the order a sort
// of them gives.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "drive_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// More than the listing reads before it hands out its first item.
constexpr int kFiles = 150;

class ListedOrderTest : public DriveTest {
 protected:
  // work: kFiles files whose sizes and dates each give another order than
  // their names, and two folders; the first of them by name, which is first
  // of all, comes from the directory read among the first items or late: the
  // listing's first item is then that folder, or another item.
  void MakeWork(bool late) {
    MakeDir("work");
    for (int i = 0; i < kFiles; ++i) {
      const int rank = (i * 37) % kFiles;
      MakeSizedFile("work/file " + std::to_string(i) + ".txt", rank, 1000 + (kFiles - rank));
    }
    MakeDir("work/Zed");
    for (int k = 0; k == 0 || (ReadPosition(first) >= 64) != late; ++k) {
      ASSERT_LT(k, 100) << "no name the directory read brings where wanted";
      if (k > 0) Remove("work/" + first);
      first = "Alpha " + std::to_string(k);
      MakeDir("work/" + first);
    }
  }
  void MakeSizedFile(const std::string& rel, int size, long seconds) const {
    std::ofstream(Host(rel)) << std::string(static_cast<std::size_t>(size), 'x');
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, Host(rel).c_str(), times, 0);
  }
  // Where the directory read brings the entry.
  int ReadPosition(const std::string& name) const {
    DIR* dir = opendir(Host("work").c_str());
    int at = 0;
    while (const dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      if (e->d_name == name) break;
      ++at;
    }
    closedir(dir);
    return at;
  }
  // The children stand as a sort of them leaves them.
  void ExpectSorted(TNestora* tree, TTreeNode* node, const char* when) {
    const Strings listed = Texts(node);
    tree->SortNode(node, false);
    EXPECT_EQ(listed, Texts(node)) << when;
  }

  std::string first;
};

struct Sort {
  TFileSortType type;
  TFileSortOrder order;
  bool late;  // the first by name comes late from the directory read
  const char* name;
};

class ListedOrderBySort : public ListedOrderTest, public ::testing::WithParamInterface<Sort> {};

TEST_P(ListedOrderBySort, ExpandedAndRefreshedChildrenAreSorted) {
  ASSERT_NO_FATAL_FAILURE(MakeWork(GetParam().late));
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  tree->SetFileSortType(GetParam().type);
  tree->SetFileSortOrder(GetParam().order);
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  ASSERT_EQ(work->Count(), kFiles + 2);
  ExpectSorted(tree, work, "expanded");
  if (GetParam().type == so_Name && GetParam().order == so_Ascending) {
    EXPECT_EQ(Texts(work)[0], first);
  }
  tree->UpdateTree();
  ExpectSorted(tree, work, "refreshed");
  Remove("work/file 7.txt");
  MakeSizedFile("work/0 new.txt", 60, 3000);
  MakeSizedFile("work/zz new.txt", 2, 500);
  tree->UpdateTree();
  ASSERT_EQ(work->Count(), kFiles + 3);
  ExpectSorted(tree, work, "refreshed after changes");
}

INSTANTIATE_TEST_SUITE_P(Columns, ListedOrderBySort,
                         ::testing::Values(Sort{so_Name, so_Ascending, false, "NameAscending"},
                                           Sort{so_Name, so_Ascending, true, "NameAscendingLate"},
                                           Sort{so_Name, so_Descending, false, "NameDescending"},
                                           Sort{so_Name, so_Descending, true, "NameDescendingLate"},
                                           Sort{so_Size, so_Ascending, false, "SizeAscending"},
                                           Sort{so_Date, so_Descending, false, "DateDescending"}),
                         [](const ::testing::TestParamInfo<Sort>& param) {
                           return std::string(param.param.name);
                         });

// A refresh after files went and came all over the folder, and the selected
// file renamed (kept under its new name, which sorts elsewhere): the
// children stand as a sort leaves them, the nodes that stayed are the same
// nodes, expanded and selected as before.
TEST_F(ListedOrderTest, AChangedRefreshKeepsTheOrderTheSelectionAndTheExpansions) {
  ASSERT_NO_FATAL_FAILURE(MakeWork(false));
  MakeDir("work/Zed/inner");
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  tree->SetWatchChanges(true);
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  TShellNode* zed = Child(work, "Zed");
  zed->Expand(false);
  TShellNode* kept = Child(work, "file 41.txt");
  TShellNode* picked = Child(work, "file 40.txt");
  tree->SetSelected(picked);
  for (int i = 0; i < kFiles; i += 7) Remove("work/file " + std::to_string(i) + ".txt");
  for (int i = 0; i < kFiles; i += 9) MakeSizedFile("work/file " + std::to_string(i) + " b.txt", 1, 1);
  for (const char* name : {"0 first.txt", "Zed b", "zz last.txt"}) MakeSizedFile("work/" + std::string(name), 1, 1);
  ASSERT_EQ(std::rename(Host("work/file 40.txt").c_str(), Host("work/zz renamed.txt").c_str()), 0);
  tree->UpdateTree();
  ExpectSorted(tree, work, "refreshed after changes");
  EXPECT_EQ(work->Count(), kFiles + 2 - (kFiles + 6) / 7 + (kFiles + 8) / 9 + 3);
  EXPECT_FALSE(HasChild(work, "file 7.txt"));
  EXPECT_TRUE(HasChild(work, "file 9 b.txt"));
  EXPECT_EQ(Child(work, "file 41.txt"), kept);
  EXPECT_EQ(Child(work, "zz renamed.txt"), picked);
  EXPECT_EQ(tree->Selected(), picked);
  EXPECT_EQ(Child(work, "Zed"), zed);
  EXPECT_TRUE(zed->Expanded());
  EXPECT_EQ(Texts(zed), Strings{"inner"});
}

// Reverses the children's order.
int Reversed(TTreeNode* a, TTreeNode* b, std::intptr_t) { return b->Text().compare(a->Text()); }

TEST_F(ListedOrderTest, ChildrenTheHostReordersAreSortedAgain) {
  ASSERT_NO_FATAL_FAILURE(MakeWork(false));
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* work = Child(Root(tree), "work");
  // While the listing runs...
  int files = 0;
  tree->OnFileAdd = TOnFileAddEvent([&](const std::string&, LONG, bool&) {
    if (++files == 20) work->CustomSort(Reversed, 0);
  });
  work->Expand(false);
  ASSERT_EQ(files, kFiles);
  ExpectSorted(tree, work, "reordered while listed");
  // ...and between two listings.
  tree->OnFileAdd = {};
  work->CustomSort(Reversed, 0);
  tree->UpdateTree();
  ExpectSorted(tree, work, "reordered before the refresh");
}

}  // namespace
