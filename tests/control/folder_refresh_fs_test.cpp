// Listing and refreshing real folders on a pinned drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive_fixture.h"

namespace {

// Lists real folders through the control and checks the nodes against the disk after a cancelled
// listing, a refresh or a change of options. The tests put files on the drive first, let
// DriveControl build the tree, and expand a folder to list it; UpdateTree or SetOptions then takes
// in what has changed. Node pointers held across a refresh show whether a surviving entry keeps
// its node.
class FolderRefreshTest : public DriveTest {};

// A folder big enough that its entries are stated on threads while the
// control takes them in.
constexpr int kBigFolder = 2000;

enum class Cancel { Rebuild, Clear, DeleteListedFolder };

class CancelledBigListing : public DriveTest, public ::testing::WithParamInterface<Cancel> {};

// The host ends the listing from OnFileAdd while the stat threads still run:
// the listing stops, gives back every item ID list (checked at the end of
// the test), and a later expansion lists every entry.
TEST_P(CancelledBigListing, StopsCleanlyAndListsAllNextTime) {
  for (int i = 0; i < kBigFolder; ++i) MakeFile("big/file " + std::to_string(i) + ".txt");
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  int added = 0;
  tree->OnFileAdd = TOnFileAddEvent([&](const std::string&, LONG, bool&) {
    // Only the tenth file acts. Later calls would still raise the count, so finding exactly 10
    // afterwards proves that no file was reported after the cancel.
    if (++added != 10) return;
    switch (GetParam()) {
      case Cancel::Rebuild:
        tree->CreateRoot();
        break;
      case Cancel::Clear:
        tree->Items()->Clear();
        break;
      case Cancel::DeleteListedFolder:
        Child(Root(tree), "big")->Delete();
        break;
    }
  });
  Child(Root(tree), "big")->Expand(false);
  EXPECT_EQ(added, 10);
  CheckerOf(tree).Check();
  tree->OnFileAdd = {};
  // Clear leaves no root at all and DeleteListedFolder leaves a root without big, so each needs
  // its own way back; Rebuild already made its new tree inside the handler.
  if (GetParam() == Cancel::Clear) tree->CreateRoot();
  if (GetParam() == Cancel::DeleteListedFolder) tree->UpdateTree();
  TShellNode* big = Child(Root(tree), "big");
  big->Expand(false);
  EXPECT_EQ(big->Count(), kBigFolder);
  CheckerOf(tree).Check();
}

std::string CancelName(const ::testing::TestParamInfo<Cancel>& info) {
  static const char* const kNames[] = {"Rebuild", "Clear", "DeleteListedFolder"};
  // The enumerator's value is the index, so the names must stand in the order Cancel declares
  // them.
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FromTheHost, CancelledBigListing,
                         ::testing::Values(Cancel::Rebuild, Cancel::Clear,
                                           Cancel::DeleteListedFolder),
                         CancelName);

TEST_F(FolderRefreshTest, FilesMadeAndDeletedOutsideFollowAtTheRefresh) {
  MakeDir("work");
  MakeFile("work/a.txt");
  MakeFile("work/b.txt");
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  ASSERT_EQ(work->Count(), 2);
  TTreeNode* kept = Child(work, "b.txt");
  Remove("work/a.txt");
  MakeFile("work/c.txt");
  tree->UpdateTree();
  EXPECT_FALSE(HasChild(work, "a.txt"));
  EXPECT_TRUE(HasChild(work, "c.txt"));
  EXPECT_EQ(Child(work, "b.txt"), kept);
  // Two less a.txt plus c.txt is two again, so the count alone would not show that anything was
  // refreshed.
  EXPECT_EQ(work->Count(), 2);
}

TEST_F(FolderRefreshTest, HiddenItemsOnlyWithTheHiddenOption) {
  MakeDir("work/.cache");
  MakeDir("work/shown");
  MakeFile("work/.profile");
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  EXPECT_EQ(Texts(work), std::vector<std::string>{"shown"});
  // SetOptions lists the expanded folder again by itself; no UpdateTree or second Expand is
  // needed.
  tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS, TF_HIDDEN});
  EXPECT_TRUE(HasChild(work, ".cache"));
  EXPECT_TRUE(HasChild(work, ".profile"));
  EXPECT_EQ(work->Count(), 3);
}

TEST_F(FolderRefreshTest, AFolderThatBecameEmptyLosesItsButton) {
  MakeDir("work/sub");
  MakeFile("work/sub/only.txt");
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  TShellNode* sub = Child(work, "sub");
  EXPECT_TRUE(sub->HasChildren()) << "a folder of files has a button when files are shown";
  sub->Expand(false);
  ASSERT_EQ(Texts(sub), std::vector<std::string>{"only.txt"});
  Remove("work/sub/only.txt");
  tree->UpdateTree();
  EXPECT_EQ(Child(work, "sub"), sub);
  EXPECT_EQ(sub->Count(), 0);
  EXPECT_FALSE(sub->HasChildren());
  // The node itself survives, but it no longer counts as listed once its last child is gone.
  EXPECT_FALSE(sub->NodeInfo.Enumerated);
}

}  // namespace
