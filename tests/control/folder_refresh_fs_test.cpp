// Listing and refreshing real folders on a pinned drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive_fixture.h"

namespace {

class FolderRefreshTest : public DriveTest {};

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
  EXPECT_FALSE(sub->NodeInfo.Enumerated);
}

}  // namespace
