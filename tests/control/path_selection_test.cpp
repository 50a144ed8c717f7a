// Reading and writing Path: the walk down the tree to a path, on the real
// namespace over the fixture drive and on an in-memory copy of the same
// folders.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "control/nestora.h"
#include "shells_fixture.h"
#include "vcl/loading.h"

namespace {

// C:\Walk\One\Two\Three, a file in Two, a hidden folder in One, and a
// folder named One outside Walk.
class PathSelectionTest : public ShellsTest {
 protected:
  void SetUp() override {
    ShellsTest::SetUp();
    for (const char* dir : {"Walk/One/Two/Three", "Walk/One/.hidden/Inner", "Other/One"}) {
      MakeDir(dir);
    }
    MakeFile("Walk/One/Two/file.txt", 1);
  }

  void CheckModel(const TNestora* tree) { CheckerOf(tree).Check(); }
};

TEST_P(PathSelectionTest, AFolderSomeLevelsDownIsExpandedAndSelectedWithEveryNodeOnTheWay) {
  // The same folder is reached from two roots: from C:\Walk the walk goes down two levels, while
  // from the desktop it also has to pass the drive and Walk.
  struct Row {
    bool desktopRoot;
    const char* path;
  } rows[] = {{false, "C:\\Walk\\One\\Two"}, {true, "C:\\Walk\\One\\Two"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.desktopRoot ? "desktop root" : "directory root");
    TNestora* tree = row.desktopRoot ? ShownControl() : DirControl("C:\\Walk");
    tree->SetPath(row.path);
    EXPECT_EQ(tree->GetPath(), row.path);
    TTreeNode* selected = tree->Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Text(), "Two");
    EXPECT_TRUE(selected->IsVisible());
    // The folder's own children are listed and shown.
    EXPECT_TRUE(selected->Expanded());
    EXPECT_TRUE(HasChild(selected, "Three"));
    CheckModel(tree);
  }
}

TEST_P(PathSelectionTest, AFilesPathSelectsItsFolder) {
  TNestora* tree = DirControl("C:\\Walk", "[TF_FOLDERS,TF_NONFOLDERS]");
  tree->SetPath("C:\\Walk\\One\\Two\\file.txt");
  // With files shown, file.txt has a node of its own, yet the folder is what gets selected.
  EXPECT_EQ(tree->GetPath(), "C:\\Walk\\One\\Two");
  ASSERT_NE(tree->Selected(), nullptr);
  EXPECT_TRUE(HasChild(tree->Selected(), "file.txt"));
}

TEST_P(PathSelectionTest, APathOnAMissingDriveSelectsTheFallbackDrive) {
  TNestora* tree = ShownControl();
  tree->SetPath("Q:\\a\\b");
  // The selection moves to drive C itself; the a\b part is not carried over to it.
  EXPECT_EQ(tree->GetPath(), "C:\\");
  EXPECT_TRUE(tree->Selected()->IsVisible());
}

TEST_P(PathSelectionTest, PathsThatDoNotLieBelowTheRootLeaveTheSelection) {
  TNestora* tree = DirControl("C:\\Walk");
  tree->SetPath("C:\\Walk\\One\\Two");
  ASSERT_EQ(tree->GetPath(), "C:\\Walk\\One\\Two");
  const char* paths[] = {
      "C:\\Walk",        // the root itself
      "C:\\",            // above the root
      "C:\\Other\\One",  // outside it, although the root holds a One too
      "",                // no path
      "Walk\\One",       // no drive
  };
  for (const char* path : paths) {
    // The selection made at the start must not move, so each path meets the same state and a
    // failure belongs to the path it names.
    tree->SetPath(path);
    EXPECT_EQ(tree->GetPath(), "C:\\Walk\\One\\Two") << path;
  }
  CheckModel(tree);
}

TEST_P(PathSelectionTest, AFolderMissingFromTheTreeEndsTheWalkAtTheDeepestNodeFound) {
  struct Row {
    const char* options;
    const char* path;
    const char* selected;
  } rows[] = {
      {"[TF_FOLDERS]", "C:\\Walk\\One\\.hidden\\Inner", "C:\\Walk\\One"},
      {"[TF_FOLDERS,TF_HIDDEN]", "C:\\Walk\\One\\.hidden\\Inner", "C:\\Walk\\One\\.hidden\\Inner"},
      {"[]", "C:\\Walk\\One\\Two", "C:\\Walk"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.options) + " " + row.path);
    // Without TF_HIDDEN the folder .hidden has no node, so the walk ends at One; with it the walk
    // reaches Inner. With no options the root lists no folders, so the root itself is the deepest
    // node found.
    TNestora* tree = DirControl("C:\\Walk", row.options);
    tree->SetPath(row.path);
    EXPECT_EQ(tree->GetPath(), row.selected);
    EXPECT_TRUE(tree->Selected()->IsVisible());
  }
}

TEST_P(PathSelectionTest, AnExpansionRefusedOnTheWayEndsTheWalkAtTheRefusedNode) {
  TNestora* tree = DirControl("C:\\Walk");
  tree->OnExpanding = [](TObject*, TTreeNode* node, bool& allow) {
    if (node->Text() == "Two") allow = false;
  };
  tree->SetPath("C:\\Walk\\One\\Two\\Three");
  TTreeNode* selected = tree->Selected();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->Text(), "Two");
  // Two was found among One's children, so it is selected, but the refusal leaves it closed and
  // unlisted; Three therefore has no node to walk to.
  EXPECT_FALSE(selected->Expanded());
  EXPECT_EQ(selected->Count(), 0);
  EXPECT_TRUE(selected->Parent()->Expanded());
}

TEST_P(PathSelectionTest, OnlyTheTextPathReadsBackIsSkipped) {
  TNestora* tree = DirControl("C:\\Walk");
  tree->SetPath("C:\\Walk\\One\\Two");
  int expansions = 0;
  // Installed after the first walk, so it counts only what later calls expand. A skipped path
  // raises nothing, while a walk raises OnExpanding even though the folders are open already.
  tree->OnExpanding = [&expansions](TObject*, TTreeNode*, bool&) { ++expansions; };
  tree->SetPath(tree->GetPath());
  EXPECT_EQ(expansions, 0);
  // A closing backslash, or the drive letter's case, makes another text.
  for (const char* path : {"C:\\Walk\\One\\Two\\", "c:\\Walk\\One\\Two"}) {
    expansions = 0;
    tree->SetPath(path);
    EXPECT_GT(expansions, 0) << path;
    EXPECT_EQ(tree->GetPath(), "C:\\Walk\\One\\Two") << path;
  }
}

TEST_P(PathSelectionTest, APathReadWithAFormIsIgnored) {
  TNestora* loaded = LoadedControl(
      {{"RootUsePIDL", "False"}, {"RootDir", "C:\\Walk"}, {"Path", "C:\\Walk\\One\\Two"}});
  EXPECT_EQ(loaded->GetPath(), "C:\\Walk");
  // Also when the control already has its tree while it is read.
  TNestora* tree = DirControl("C:\\Walk");
  TLoadSequence load;
  load.Begin(*tree);
  load.SetText(*tree, "Path", "C:\\Walk\\One\\Two");
  EXPECT_EQ(tree->GetPath(), "C:\\Walk");
  // One still being closed shows that no walk was started, not merely that its result was dropped.
  EXPECT_FALSE(Child(tree->Selected(), "One")->Expanded());
}

TEST_P(PathSelectionTest, APathSetBeforeTheRootExistsDoesNothing) {
  TNestora* tree = NewControl();
  tree->SetPath("C:\\Walk\\One");
  EXPECT_EQ(tree->Items()->Count(), 0);
  EXPECT_EQ(tree->GetPath(), "");
  tree->HandleNeeded();
  // The early path is not kept for later: once the window builds the tree, the root is selected
  // and not One.
  EXPECT_EQ(tree->Selected(), Root(tree));
}

TEST_P(PathSelectionTest, ARootDirRebuildSelectsThePreviousItemAgainWhenTheNewTreeHoldsIt) {
  TNestora* tree = DirControl("C:\\Walk");
  tree->SetPath("C:\\Walk\\One\\Two");
  // Two lies below both C:\Walk and C:\Walk\One, so the new tree can select it again; under
  // C:\Other it has no node, and the selection falls back to the root.
  tree->SetRootDir("C:\\Walk\\One");
  EXPECT_EQ(Root(tree)->Text(), "One");
  EXPECT_EQ(tree->GetPath(), "C:\\Walk\\One\\Two");
  EXPECT_TRUE(tree->Selected()->IsVisible());
  tree->SetRootDir("C:\\Other");
  EXPECT_EQ(tree->Selected(), Root(tree));
  EXPECT_EQ(tree->GetPath(), "C:\\Other");
}

TEST_P(PathSelectionTest, AnExceptionFromAHandlerPassesAndLeavesTheSelection) {
  TNestora* tree = DirControl("C:\\Walk");
  tree->OnExpanding = [](TObject*, TTreeNode* node, bool&) {
    if (node->Text() == "Two") throw std::runtime_error("host");
  };
  EXPECT_THROW(tree->SetPath("C:\\Walk\\One\\Two\\Three"), std::runtime_error);
  // One was expanded before the throw at Two, yet the root is still selected: the walk sets the
  // selection only at its end, so an exception leaves the old one.
  EXPECT_EQ(tree->Selected(), Root(tree));
  EXPECT_TRUE(Child(Root(tree), "One")->Expanded());
  CheckModel(tree);
  // The tree is whole: a later walk gets there.
  tree->OnExpanding = nullptr;
  tree->SetPath("C:\\Walk\\One\\Two\\Three");
  EXPECT_EQ(tree->GetPath(), "C:\\Walk\\One\\Two\\Three");
}

TEST_P(PathSelectionTest, AHandlerThatRebuildsTheTreeDuringTheWalkEndsIt) {
  TNestora* tree = DirControl("C:\\Walk");
  tree->OnExpanding = [tree](TObject*, TTreeNode* node, bool&) {
    // This replaces the nodes the walk is going through, from inside its own expansion. The walk
    // must not touch them or look for Three afterwards; the new root stays selected.
    if (node->Text() == "Two") tree->SetRootDir("C:\\Other");
  };
  tree->SetPath("C:\\Walk\\One\\Two\\Three");
  EXPECT_EQ(Root(tree)->Text(), "Other");
  EXPECT_EQ(tree->GetPath(), "C:\\Other");
  CheckModel(tree);
}

// Names the shell shows with escapes: each folder's path, read back from the
// tree, selects that folder and no look-alike, as Path and as RootDir.
TEST_P(PathSelectionTest, EscapedNamesSelectTheirOwnFolder) {
  if (GetParam() == Shell::kMemory) GTEST_SKIP() << "escapes belong to the real namespace";
  // Names that could be taken for one another when escaped: %FF is the escape of the byte FF and
  // %5C that of a backslash, which also separates folders in a path. The last has a percent sign
  // with no digits after it.
  const char* names[] = {"p_%FF", "p_\xFF", "a\\b", "a%5Cb", "100%"};
  for (const char* name : names) fixture_drive::MakeDir(std::string("Odd/") + name + "/inner");
  TNestora* tree = DirControl("C:\\Odd");
  TTreeNode* odd = tree->Selected();
  ASSERT_EQ(odd->Count(), 5);
  for (int i = 0; i < odd->Count(); ++i) {
    const std::string path = AsShellNode(odd->Item(i))->GetNodePath();
    SCOPED_TRACE(path);
    tree->SetPath("C:\\Odd");
    tree->SetPath(path);
    // Nodes are compared, not texts, so a look-alike sibling cannot pass.
    EXPECT_EQ(tree->Selected(), odd->Item(i));
    tree->SetPath(path + "\\inner");
    EXPECT_EQ(tree->GetPath(), path + "\\inner");
  }
  for (int i = 0; i < 5; ++i) {
    const std::string path = AsShellNode(odd->Item(i))->GetNodePath();
    // The paths come from the first tree, which stays alive beside the new control; RootDir must
    // read back the very text it was given.
    TNestora* rooted = DirControl(path);
    EXPECT_EQ(rooted->GetPath(), path);
    EXPECT_EQ(rooted->RootDir(), path);
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, PathSelectionTest, kBothShells, ShellName);

}  // namespace
