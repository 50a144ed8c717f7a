// The tree follows real folders on the pinned drive through inotify.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "drive_fixture.h"
#include "shellapi/change_notify.h"
#include "vcl/forms.h"
#include "vcl/messages.h"

namespace {

class WatchChangesTest : public DriveTest {
 protected:
  void TearDown() override {
    DriveTest::TearDown();
    EXPECT_EQ(ChangeNotifyWatchesAlive(), 0u);
    EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 0u);
  }
  // Runs messages until done holds, for a few seconds at most.
  template <typename Done>
  bool Until(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
};

TEST_F(WatchChangesTest, ChangesOnDiskShowInTheExpandedFolderOnly) {
  MakeDir("work/inner");
  MakeFile("work/keep.txt");
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  tree->SetWatchChanges(true);
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  TTreeNode* keep = Child(work, "keep.txt");
  tree->SetSelected(keep);
  int refreshed = 0;
  tree->OnWatchedChange = [&](TShellNode*, LONG) { ++refreshed; };

  MakeFile("work/new.txt");
  MakeDir("work/made");
  for (int i = 0; i < 300; ++i) MakeFile("work/burst" + std::to_string(i));
  ASSERT_TRUE(Until([&] { return HasChild(work, "burst299") && HasChild(work, "made"); }));
  EXPECT_TRUE(HasChild(work, "new.txt"));
  EXPECT_LE(refreshed, 3) << "a burst is one refresh, or a few";
  EXPECT_EQ(Child(work, "keep.txt"), keep);
  EXPECT_EQ(tree->Selected(), keep);

  std::rename(Host("work/new.txt").c_str(), Host("work/renamed.txt").c_str());
  Remove("work/inner");
  ASSERT_TRUE(Until([&] { return HasChild(work, "renamed.txt") && !HasChild(work, "inner"); }));
  EXPECT_FALSE(HasChild(work, "new.txt"));
}

TEST_F(WatchChangesTest, CollapsedFoldersAndTurningItOffLetTheWatchesGo) {
  MakeDir("work/sub");
  TNestora* tree = DriveControl("[TF_FOLDERS]");
  tree->SetWatchChanges(true);
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 2u);  // the root and work
  work->Collapse(false);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 1u);
  MakeDir("work/later");
  Until([] { return false; });
  EXPECT_FALSE(HasChild(work, "later")) << "a collapsed folder is not refreshed";
  tree->SetWatchChanges(false);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 0u);
}

TEST_F(WatchChangesTest, AWatchedFolderDeletedGoesFromTheTree) {
  MakeDir("work/gone/deep");
  TNestora* tree = DriveControl("[TF_FOLDERS]");
  tree->SetWatchChanges(true);
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  TShellNode* gone = Child(work, "gone");
  gone->Expand(false);
  tree->SetSelected(gone);
  Remove("work/gone");
  ASSERT_TRUE(Until([&] { return !HasChild(work, "gone"); }));
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 2u);
}

TEST_F(WatchChangesTest, NoRefreshWhileALabelIsEditedUnderTheFolder) {
  MakeDir("work/a");
  TNestora* tree = DriveControl("[TF_FOLDERS]");
  tree->SetWatchChanges(true);
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  TTreeNode* a = Child(work, "a");
  a->EditText();
  ASSERT_TRUE(tree->IsEditing());
  MakeDir("work/b");
  Until([] { return false; });
  EXPECT_FALSE(HasChild(work, "b"));
  ui.CancelEdit(*tree);
  // Focus comes back to the tree as the editor closes.
  tree->Perform(WM_SETFOCUS, 0, 0);
  ASSERT_TRUE(Until([&] { return HasChild(work, "b"); }));
}

}  // namespace
