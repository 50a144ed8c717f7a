// Loading, window creation, the image list and the owner window.
#include <gtest/gtest.h>

#include <string>

#include "control/nestora.h"
#include "control_fixture.h"
#include "fixture_drive.h"
#include "shellapi/image_list.h"
#include "vcl/forms.h"
#include "vcl/loading.h"

namespace {

// Takes a control through loading, window creation, option changes and release, over an in-memory
// namespace. SetUp must run before a control is made, because the root is found in that namespace:
// Docs stands for the personal folder and Data for a directory path. The tests then read the
// results from both ends, the control's own properties and the node, form or headless window they
// should agree with.
class LifecycleTest : public ControlTest {
 protected:
  void SetUp() override {
    MemoryNamespace& ns = UseMemoryNamespace();
    docs = ns.Root().AddFolder("Docs");
    ns.SetSpecialFolder(CSIDL_PERSONAL, docs);
    // Data exists twice, on the fixture drive and in the namespace under the path C:\Data, so that
    // RootDir names a directory both sides know.
    fixture_drive::MakeDir("Data");
    ns.Root().AddFolder("Data").SetPath("C:\\Data");
  }
  MemoryNode docs{nullptr, nullptr};
};

TEST_F(LifecycleTest, WhileLoadingTheSettersOnlyStore) {
  TNestora* tree = NewControl();
  TLoadSequence loading;
  loading.Begin(*tree);
  for (const auto& [property, text] :
       std::initializer_list<std::pair<const char*, const char*>>{{"RootPIDL", "PIDL_PERSONAL"},
                                                                  {"RootDir", "C:\\Data"},
                                                                  {"RootUsePIDL", "False"},
                                                                  {"ShowIcons", "False"},
                                                                  {"ShowVirtualFolders", "False"},
                                                                  {"FileMask", "*.txt"}}) {
    loading.SetText(*tree, property, text);
    EXPECT_EQ(tree->Items()->Count(), 0) << property;
  }
  EXPECT_EQ(tree->RootPIDL(), PIDL_PERSONAL);
  EXPECT_EQ(tree->RootDir(), "C:\\Data");
  EXPECT_FALSE(tree->RootUsePIDL());
  EXPECT_FALSE(tree->ShowIcons());
  EXPECT_EQ(tree->GetFileMask(), "*.txt");
  loading.Finish();
  ASSERT_EQ(tree->Items()->TopLevelCount(), 1);
  // RootUsePIDL is False, so RootDir decides: the root is Data, although RootPIDL alone would have
  // given Docs.
  EXPECT_EQ(Root(tree)->Text(), "Data");
  EXPECT_EQ(tree->ImageListHandle(), nullptr);  // ShowIcons was off when the list came
  EXPECT_TRUE(Root(tree)->Selected());
}

TEST_F(LifecycleTest, ALoadedControlBuildsItsTreeOnceLoadingEnds) {
  TNestora* tree = LoadedControl({{"RootPIDL", "PIDL_PERSONAL"}});
  EXPECT_FALSE(tree->Loading());
  ASSERT_EQ(tree->Items()->TopLevelCount(), 1);
  EXPECT_EQ(Root(tree)->Text(), "Docs");
  EXPECT_NE(tree->ImageListHandle(), nullptr);
  // Later window creations only look for the owner window again.
  TNodeWatch root(*tree->Items(), Root(tree));
  // Recreating the window must keep the nodes. The watch follows this one node, so a rebuilt root
  // with the same text would not pass for it.
  tree->DestroyHandle();
  tree->HandleNeeded();
  EXPECT_TRUE(root);
}

TEST_F(LifecycleTest, ShowIconsTakesTheImageListAwayAndBackWithoutARebuild) {
  TNestora* tree = ShownControl();
  HIMAGELIST list = tree->ImageListHandle();
  ASSERT_EQ(list, SystemImageList());
  TShellNode* root = Root(tree);
  const int icon = root->ImageIndex();
  EXPECT_STREQ(ImageList_GetIconName(list, icon), "user-desktop");

  tree->SetShowIcons(false);
  EXPECT_EQ(tree->ImageListHandle(), nullptr);
  // The control and its window each report an image list, so both are checked on the way out and
  // back.
  EXPECT_EQ(THeadless::TreePeerOf(*tree)->ImageList(), nullptr);
  tree->SetShowIcons(true);
  EXPECT_EQ(tree->ImageListHandle(), list);
  EXPECT_EQ(THeadless::TreePeerOf(*tree)->ImageList(), list);
  EXPECT_EQ(Root(tree), root);
  EXPECT_EQ(root->ImageIndex(), icon);
}

TEST_F(LifecycleTest, TheOwnerWindowIsTheFormsAndShowMessagesHidesIt) {
  TNestora* tree = ShownControl();
  auto* form = GetParentForm(tree);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(tree->GetMessageHandle(), form->Handle());
  tree->SetShowMessages(false);
  EXPECT_EQ(tree->GetMessageHandle(), nullptr);
  tree->SetShowMessages(true);
  EXPECT_EQ(tree->GetMessageHandle(), form->Handle());
}

TEST_F(LifecycleTest, WithoutAFormTheOwnerIsTheControlsWindowOrTheMainForms) {
  auto* lone = new TNestora(nullptr);
  lone->HandleNeeded();  // builds the tree: a control made at run time
  EXPECT_EQ(lone->GetMessageHandle(), lone->Handle());
  EXPECT_EQ(lone->Items()->TopLevelCount(), 1);
  TComponent::Free(lone);

  auto* main = new TForm(nullptr);
  Application->SetMainForm(main);
  main->HandleNeeded();
  auto* unshown = new TNestora(nullptr);
  // This control has no parent and no window of its own, so the lookup is called directly and
  // falls through to the main form.
  unshown->RetrieveMessageHandle();
  EXPECT_EQ(unshown->GetMessageHandle(), main->Handle());
  TComponent::Free(unshown);
  // Taken back before the form is freed, so that Application is not left pointing at it and the
  // next test starts without a main form.
  Application->SetMainForm(nullptr);
  TComponent::Free(main);
}

TEST_F(LifecycleTest, NoWindowAtAllRaisesEShellInitError) {
  // A main form left by another test would supply a window, and the exception would not come.
  ASSERT_EQ(Application->MainForm(), nullptr);
  auto* lone = new TNestora(nullptr);
  try {
    lone->RetrieveMessageHandle();
    ADD_FAILURE() << "no exception";
  } catch (const EShellInitError& e) {
    EXPECT_STREQ(e.what(), "Impossible to get a valid Windowhandle");
  }
  TComponent::Free(lone);
}

TEST_F(LifecycleTest, TheControlFreesTheUserListItCopied) {
  TNestora* tree = ShownControl();
  TOwnedPidl list = docs.AbsolutePidl();
  // The control takes a copy, so list stays owned here and can be passed twice.
  tree->SetRootUserPidl(list.get());
  tree->SetRootUserPidl(list.get());  // the first copy goes
  // The rest is the fixture's allocator check when the control goes.
}

}  // namespace
