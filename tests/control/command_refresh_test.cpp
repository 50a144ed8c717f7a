// Commands of the shell's context menu on a tree that does not follow the
// disk: the folders a command changed show its result as soon as it returns.
#include <gtest/gtest.h>

#include <string>

#include "drive_fixture.h"
#include "vcl/forms.h"
#include "winapi/window_services.h"

namespace {

class CommandRefreshTest : public DriveTest {
 protected:
  void SetUp() override {
    MakeDir("work/keep");
    MakeDir("work/plain");
    MakeFile("work/a.txt");
    // Rooted at the desktop, so that the Trash is in the tree too.
    tree = LoadedControl({{"Options", "[TF_FOLDERS,TF_NONFOLDERS]"}});
    TShellNode* computer = Child(Root(tree), "Computer");
    computer->Expand(false);
    TShellNode* drive = Child(computer, "Local Disk (C:)");
    drive->Expand(false);
    work = Child(drive, "work");
    work->Expand(false);
  }
  // Chooses the item of node's context menu, answering its question.
  void Choose(TTreeNode* node, const std::string& item, int answer = 0) {
    if (answer != 0) ui.QueueMessageBoxAnswer(answer);
    ui.QueueMenuItem(item);
    ui.RightClick(*tree, node);
    ASSERT_FALSE(ui.AnswersPending()) << item;
  }
  TShellNode* Trash() const { return Child(Root(tree), "Trash"); }

  TNestora* tree = nullptr;
  TShellNode* work = nullptr;
};

TEST_F(CommandRefreshTest, NewFolderShowsInTheFolderListedOrNot) {
  Choose(work, "New Folder");
  EXPECT_TRUE(HasChild(work, "New Folder"));
  TShellNode* plain = Child(work, "plain");
  ASSERT_FALSE(plain->HasChildren());
  Choose(plain, "New Folder");
  EXPECT_TRUE(plain->HasChildren()) << "the folder gets its expand button";
  plain->Expand(false);
  EXPECT_TRUE(HasChild(plain, "New Folder"));
}

TEST_F(CommandRefreshTest, TrashRestoreAndDeletionsShowWhereTheItemsGo) {
  Choose(Child(work, "a.txt"), "Move to Trash");
  EXPECT_FALSE(HasChild(work, "a.txt"));
  Trash()->Expand(false);
  ASSERT_TRUE(HasChild(Trash(), "a.txt"));

  Choose(Child(Trash(), "a.txt"), "Restore");
  EXPECT_TRUE(HasChild(work, "a.txt")) << "back in its folder";
  EXPECT_FALSE(HasChild(Trash(), "a.txt"));

  Choose(Child(work, "a.txt"), "Move to Trash");
  Trash()->Expand(false);
  ASSERT_TRUE(HasChild(Trash(), "a.txt"));
  Choose(Trash(), "Empty Trash", IDYES);
  EXPECT_EQ(Trash()->Count(), 0);

  Choose(Child(work, "keep"), "Delete Permanently", IDYES);
  EXPECT_FALSE(HasChild(work, "keep"));
  Choose(work, "Properties");
  EXPECT_EQ(Texts(work), (std::vector<std::string>{"plain"}));
}

}  // namespace
