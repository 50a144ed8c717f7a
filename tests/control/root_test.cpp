// Which root the control builds, and when it builds it again.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "control/nestora.h"
#include "control_fixture.h"
#include "fixture_drive.h"
#include "shell/item_id_list.h"
#include "shellapi/image_list.h"
#include "vcl/forms.h"

namespace {

class RootTest : public ControlTest {
 protected:
  // A namespace with a few folders, two of them special.
  void SetUp() override {
    MemoryNamespace& ns = UseMemoryNamespace();
    docs = ns.Root().AddFolder("Docs");
    docs.AddFolder("Letters");
    trash = ns.Root().AddFolder("Trash");
    ns.SetSpecialFolder(CSIDL_PERSONAL, docs);
    ns.SetSpecialFolder(CSIDL_BITBUCKET, trash);
  }
  MemoryNode RootItem(const TNestora* tree) {
    return UseMemoryNamespace().Resolve(Root(tree)->AbsolutePidl());
  }

  MemoryNode docs{nullptr, nullptr};
  MemoryNode trash{nullptr, nullptr};
};

TEST_F(RootTest, ARunTimeControlBuildsTheDesktopWhenItsWindowIsMade) {
  TNestora* tree = NewControl();
  EXPECT_EQ(tree->Items()->Count(), 0);
  tree->HandleNeeded();
  ASSERT_EQ(tree->Items()->TopLevelCount(), 1);
  TShellNode* root = Root(tree);
  EXPECT_EQ(root->Text(), "Desktop");
  EXPECT_EQ(GetPIDLLevel(root->AbsolutePidl()), 0);
  EXPECT_EQ(root->NodeInfo.Attributes, 0u);
  EXPECT_TRUE(root->GetShellFolder());
  // Shown with an expand button, expanded, selected.
  EXPECT_TRUE(root->HasChildren());
  EXPECT_TRUE(root->Expanded());
  EXPECT_TRUE(root->Selected());
  EXPECT_EQ(tree->GetAbsolutePidl(), root->AbsolutePidl());
  EXPECT_EQ(tree->GetRelativePidl(), root->NodeInfo.RelativePidl);
  EXPECT_NE(root->AbsolutePidl(), root->NodeInfo.RelativePidl);
}

TEST_F(RootTest, ASpecialFolderIsTheRootWithItsIcons) {
  TNestora* tree = ShownControl();
  tree->SetRootPidl(PIDL_PERSONAL);
  TShellNode* root = Root(tree);
  EXPECT_EQ(root->Text(), "Docs");
  EXPECT_EQ(RootItem(tree), docs);
  EXPECT_EQ(root->GetNodePidlLevel(), 1);
  // The root's attributes are never asked for: its selected image is its
  // normal one, and it counts as a system object.
  EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), root->ImageIndex()), "folder");
  EXPECT_EQ(root->SelectedIndex(), root->ImageIndex());
  EXPECT_EQ(root->OverlayIndex(), -1);
  EXPECT_TRUE(root->GetIsSysObject());
  EXPECT_FALSE(root->GetIsFolder());
}

TEST_F(RootTest, EverySpecialFolderValueReachesItsFolder) {
  struct Row {
    TPidls pidls;
    int csidl;
  } rows[] = {
      {PIDL_PROGRAMS, CSIDL_PROGRAMS},
      {PIDL_CONTROLS, CSIDL_CONTROLS},
      {PIDL_PRINTERS, CSIDL_PRINTERS},
      {PIDL_FAVORITES, CSIDL_FAVORITES},
      {PIDL_STARTUP, CSIDL_STARTUP},
      {PIDL_RECENT, CSIDL_RECENT},
      {PIDL_SENDTO, CSIDL_SENDTO},
      {PIDL_STARTMENU, CSIDL_STARTMENU},
      {PIDL_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY},
      {PIDL_DRIVES, CSIDL_DRIVES},
      {PIDL_NETWORK, CSIDL_NETWORK},
      {PIDL_NETHOOD, CSIDL_NETHOOD},
      {PIDL_FONTS, CSIDL_FONTS},
      {PIDL_TEMPLATES, CSIDL_TEMPLATES},
  };
  MemoryNamespace& ns = UseMemoryNamespace();
  for (const Row& r : rows) {
    ns.SetSpecialFolder(r.csidl, ns.Root().AddFolder("Special " + std::to_string(r.csidl)));
  }
  TNestora* tree = ShownControl();
  for (const Row& r : rows) {
    tree->SetRootPidl(r.pidls);
    EXPECT_EQ(Root(tree)->Text(), "Special " + std::to_string(r.csidl)) << r.pidls;
  }
}

TEST_F(RootTest, ASpecialFolderTheShellCannotLocateGivesTheDesktop) {
  TNestora* tree = ShownControl();
  tree->SetRootPidl(PIDL_FONTS);  // no place in this namespace
  EXPECT_EQ(tree->RootPIDL(), PIDL_FONTS);
  EXPECT_EQ(Root(tree)->Text(), "Desktop");
  EXPECT_EQ(GetPIDLLevel(Root(tree)->AbsolutePidl()), 0);
}

TEST_F(RootTest, TheUserDefinedRootIsACopyOfTheHostsList) {
  TNestora* tree = ShownControl();
  tree->SetRootPidl(PIDL_USERDEFINED);
  EXPECT_EQ(Root(tree)->Text(), "Desktop");  // no list given yet

  TOwnedPidl letters = docs.Child("Letters").AbsolutePidl();
  tree->SetRootUserPidl(letters.get());
  EXPECT_EQ(Root(tree)->Text(), "Letters");
  EXPECT_EQ(RootItem(tree), docs.Child("Letters"));
  EXPECT_NE(Root(tree)->AbsolutePidl(), letters.get());
  letters.reset();  // the host's list was only copied
  tree->SetRootPidl(PIDL_DESKTOP);
  tree->SetRootPidl(PIDL_USERDEFINED);
  EXPECT_EQ(Root(tree)->Text(), "Letters");

  // The selected item as the root, the way the test utility sets it.
  tree->SetRootUserPidl(tree->GetAbsolutePidl());
  EXPECT_EQ(Root(tree)->Text(), "Letters");

  tree->SetRootUserPidl(nullptr);
  EXPECT_EQ(Root(tree)->Text(), "Desktop");
}

TEST_F(RootTest, AListTheDesktopCannotNameIsRefused) {
  TNestora* tree = ShownControl();
  ShowUserRoot(tree, docs);
  ASSERT_EQ(Root(tree)->Text(), "Docs");

  docs.FailName();
  TNodeWatch shown(*tree->Items(), Root(tree));
  tree->SetRootUserPidl(docs.AbsolutePidl().get());
  EXPECT_TRUE(shown) << "a refused list rebuilds nothing";
  // The user-defined root is the desktop from now on.
  tree->SetRootPidl(PIDL_DESKTOP);
  tree->SetRootPidl(PIDL_USERDEFINED);
  EXPECT_EQ(GetPIDLLevel(Root(tree)->AbsolutePidl()), 0);
}

// Each root property rebuilds the tree when its change matters, and only then.
TEST_F(RootTest, RootPropertiesRebuildOnlyWhenTheRootChanges) {
  TOwnedPidl letters = docs.Child("Letters").AbsolutePidl();
  struct Row {
    const char* what;
    std::function<void(TNestora*)> change;
    bool rebuilds;
  } rows[] = {
      {"RootPIDL changed", [](TNestora* t) { t->SetRootPidl(PIDL_BITBUCKET); }, true},
      {"RootPIDL unchanged", [](TNestora* t) { t->SetRootPidl(PIDL_PERSONAL); }, false},
      {"RootUsePIDL changed", [](TNestora* t) { t->SetRootUsePidl(false); }, true},
      {"RootUsePIDL unchanged", [](TNestora* t) { t->SetRootUsePidl(true); }, false},
      {"RootDir while a special folder is shown", [](TNestora* t) { t->SetRootDir("C:\\home"); },
       false},
      {"user list while a special folder is shown",
       [&](TNestora* t) { t->SetRootUserPidl(letters.get()); }, false},
      {"nil user list while a special folder is shown",
       [](TNestora* t) { t->SetRootUserPidl(nullptr); }, false},
  };
  for (const Row& r : rows) {
    TNestora* tree = ShownControl();
    tree->SetRootPidl(PIDL_PERSONAL);
    TTreeModelChecker& checker = CheckerOf(tree);
    const int inserts = checker.Inserts();
    TNodeWatch before(*tree->Items(), Root(tree));
    r.change(tree);
    EXPECT_EQ(!before, r.rebuilds) << r.what;
    EXPECT_EQ(checker.Inserts() > inserts, r.rebuilds) << r.what;
    EXPECT_EQ(tree->Items()->TopLevelCount(), 1) << r.what;
  }
}

TEST_F(RootTest, ValuesStoredWhileTheRootIgnoresThemApplyWhenItSwitches) {
  fixture_drive::MakeDir("home/me");
  UseMemoryNamespace().Root().AddFolder("Home").SetPath("C:\\home\\me");
  TNestora* tree = ShownControl();
  tree->SetRootDir("C:\\home\\me\\gone");
  EXPECT_EQ(tree->RootDir(), "C:\\home\\me\\");  // normalized, stored
  tree->SetRootPidl(PIDL_BITBUCKET);
  EXPECT_EQ(Root(tree)->Text(), "Trash");
  tree->SetRootUsePidl(false);
  EXPECT_EQ(Root(tree)->Text(), "Home");
  EXPECT_EQ(tree->RootDir(), "C:\\home\\me");  // as the shell spells it
  tree->SetRootPidl(PIDL_PERSONAL);            // stored only
  EXPECT_EQ(Root(tree)->Text(), "Home");
  tree->SetRootUsePidl(true);
  EXPECT_EQ(Root(tree)->Text(), "Docs");
}

TEST_F(RootTest, ADirectoryTheShellCannotParseGivesDriveC) {
  fixture_drive::MakeDir("Data");
  UseMemoryNamespace().Root().AddFolder("Drive C").SetPath("C:\\");
  TNestora* tree = ShownControl();
  tree->SetRootUsePidl(false);
  tree->SetRootDir("C:\\Data");  // exists on the drive, unknown to the shell
  EXPECT_EQ(Root(tree)->Text(), "Drive C");
  EXPECT_EQ(tree->RootDir(), "C:\\");
}

TEST_F(RootTest, WhenNeitherTheDirectoryNorDriveCParsesTheDesktopIsTheRoot) {
  fixture_drive::MakeDir("Data");
  TNestora* tree = ShownControl();
  tree->SetRootUsePidl(false);
  tree->SetRootDir("C:\\Data");
  ASSERT_EQ(tree->Items()->TopLevelCount(), 1);
  EXPECT_EQ(Root(tree)->Text(), "Desktop");
  EXPECT_EQ(GetPIDLLevel(Root(tree)->AbsolutePidl()), 0);
}

TEST_F(RootTest, TheRootListIsParsedFromTheNormalizedPath) {
  fixture_drive::MakeDir("Data");
  UseMemoryNamespace().Root().AddFolder("Data").SetPath("C:\\Data");
  TNestora* tree = ShownControl();
  LPITEMIDLIST untouched = reinterpret_cast<LPITEMIDLIST>(&tree);
  LPITEMIDLIST pidl = untouched;
  // Without a drive there is nothing to parse: the variable stays.
  EXPECT_FALSE(tree->GetPidlFromPath(UseMemoryNamespace().Desktop().Get(), "Data", pidl));
  EXPECT_EQ(pidl, untouched);
  ASSERT_TRUE(tree->GetPidlFromPath(UseMemoryNamespace().Desktop().Get(), "C:\\Data\\x\\y", pidl));
  EXPECT_EQ(UseMemoryNamespace().Resolve(pidl).Name(), "Data");
  FreePidl(pidl);
}

// A path longer than the parse buffer is refused, never cut short into a
// path that names another item.
TEST_F(RootTest, APathLongerThanTheParseBufferIsRefused) {
  const std::string segment(49, 'd');  // "\" and 49 characters: 50 per level
  std::string host = "deep";
  std::string path = "C:\\deep";  // 7 characters
  while (path.size() + 50 <= 300) {
    host += "/" + segment;
    path += "\\" + segment;
  }
  ASSERT_EQ(path.size(), 257u);
  std::string fits = path + "\\" + std::string(42, 'e');  // 300 characters
  std::string too_long = path + "\\" + std::string(43, 'e');
  fixture_drive::MakeDir(host + "/" + std::string(42, 'e'));
  fixture_drive::MakeDir(host + "/" + std::string(43, 'e'));
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Fits").SetPath(fits);
  ns.Root().AddFolder("Too long").SetPath(too_long);
  ns.Root().AddFolder("Drive C").SetPath("C:\\");

  TNestora* tree = ShownControl();
  LPITEMIDLIST pidl = nullptr;
  ns.ResetCalls();
  EXPECT_FALSE(tree->GetPidlFromPath(ns.Desktop().Get(), too_long, pidl));
  EXPECT_EQ(pidl, nullptr);
  EXPECT_EQ(ns.Calls().ParseDisplayName, 0);
  ASSERT_TRUE(tree->GetPidlFromPath(ns.Desktop().Get(), fits, pidl));
  EXPECT_EQ(ns.Resolve(pidl).Name(), "Fits");
  FreePidl(pidl);

  tree->SetRootUsePidl(false);
  tree->SetRootDir(too_long);
  EXPECT_EQ(Root(tree)->Text(), "Drive C");
}

// Host code may rebuild the tree while the new root expands: the root it
// built is the one that stays, and the first one is gone for good.
TEST_F(RootTest, AHandlerThatRebuildsWhileTheRootExpandsLeavesOneRoot) {
  TNestora* tree = ShownControl();
  bool once = true;
  tree->OnExpanding = TTVExpandingEvent([&](TObject*, TTreeNode*, bool&) {
    if (!std::exchange(once, false)) return;
    tree->SetRootPidl(PIDL_BITBUCKET);
  });
  tree->SetRootPidl(PIDL_PERSONAL);
  ASSERT_EQ(tree->Items()->TopLevelCount(), 1);
  EXPECT_EQ(Root(tree)->Text(), "Trash");
  EXPECT_TRUE(Root(tree)->Selected());
  trash.AddFolder("Old");
  tree->UpdateTree();
  EXPECT_EQ(Root(tree)->Count(), 1);

  // Clearing the tree from a handler leaves no root to refresh.
  tree->OnExpanding =
      TTVExpandingEvent([&](TObject*, TTreeNode*, bool&) { tree->Items()->Clear(); });
  tree->SetRootPidl(PIDL_PERSONAL);
  EXPECT_EQ(tree->Items()->Count(), 0);
  tree->UpdateTree();
  tree->SortNode(nullptr, true);
}

// A derived control chooses its own root; rebuilds and refreshes use it.
class TTrashTree : public TNestora {
 public:
  using TNestora::TNestora;
  MemoryNode trash{nullptr, nullptr};
  int built = 0;

 protected:
  void CreateRootPidl() override {
    ++built;
    CreateRootNode(trash.AbsolutePidl().release());
  }
};

TEST_F(RootTest, ADerivedControlBuildsTheRootItChooses) {
  auto* form = new TForm(nullptr);
  auto* tree = new TTrashTree(form);
  tree->trash = trash;
  tree->SetParent(form);
  tree->HandleNeeded();
  EXPECT_GE(tree->built, 1);
  EXPECT_EQ(Root(tree)->Text(), "Trash");
  const int built = tree->built;
  tree->SetRootPidl(PIDL_PERSONAL);
  EXPECT_EQ(tree->built, built + 1);
  EXPECT_EQ(Root(tree)->Text(), "Trash");
  trash.AddFolder("Old");
  tree->UpdateTree();  // the root it built is the tree's root
  ASSERT_EQ(Root(tree)->Count(), 1);
  EXPECT_EQ(Root(tree)->GetFirstChild()->Text(), "Old");
  TComponent::Free(form);
}

}  // namespace
