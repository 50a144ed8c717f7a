// Renaming through label edits over the in-memory namespace: who may edit,
// the chain of the host's handler and the rename, and what a refusal or an
// odd answer of the shell leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_fixture.h"
#include "vcl/properties.h"

namespace {

using Strings = std::vector<std::string>;

// Runs label edits on a control rooted at an in-memory folder, Docs, with the children b-folder
// and d-folder. An edit passes from the host's OnEditing, which may forbid it, through the typed
// text and the host's OnEdited, which may change it, to the shell's rename, whose result sets the
// label and the node's place. Prepare roots the control and returns the b-folder node, Type
// commits a text in its editor, and the tests then compare the nodes with the namespace through
// docs.
class RenamingTest : public ControlTest {
 protected:
  void SetUp() override {
    MemoryNamespace& ns = UseMemoryNamespace();
    docs = ns.Root().AddFolder("Docs").SetPath("C:\\Docs");
    docs.AddFolder("b-folder");
    docs.AddFolder("d-folder");
    ns.SetSpecialFolder(CSIDL_PERSONAL, docs);
  }

  // Roots the control at Docs and follows its OnChange.
  TTreeNode* Prepare(TNestora* tree) {
    // The root is chosen before the window is made, and OnChange is attached only after that, so
    // the selection of the new root is not recorded. Tests that do not clear changed rely on this.
    tree->SetRootPidl(PIDL_PERSONAL);
    tree->HandleNeeded();
    tree->OnChange = [this](TObject*, TTreeNode* n) { changed.push_back(n ? n->Text() : ""); };
    return Child(Root(tree), "b-folder");
  }
  // Commits typed in the label editor of node, as a person does.
  void Type(TTreeNode* node, const std::string& typed) {
    ui.QueueEditText(typed);
    ASSERT_TRUE(node->EditText());
  }

  MemoryNode docs{nullptr, nullptr};
  Strings changed;
  Strings hostSaw;
};

TEST_F(RenamingTest, EveryControlRenamesAndTheHostsHandlerRunsFirst) {
  // Stands for a host that corrects what was typed: "rewrite me" becomes "e-folder", and that is
  // the name the shell must receive.
  const TTVEditedEvent host([this](TObject*, TTreeNode*, std::string& s) {
    hostSaw.push_back(s);
    if (s == "rewrite me") s = "e-folder";
  });
  enum class Way { Loaded, MadeAtRunTime, AssignedAfterLoading };
  for (const Way way : {Way::Loaded, Way::MadeAtRunTime, Way::AssignedAfterLoading}) {
    SCOPED_TRACE(static_cast<int>(way));
    TNestora* tree = NewControl();
    // The handler is set before loading for Loaded, after it for AssignedAfterLoading, and with no
    // loading at all for MadeAtRunTime. The rename must work in each order, without taking the
    // host's place in OnEdited.
    if (way == Way::Loaded) tree->OnEdited = host;
    if (way != Way::MadeAtRunTime) LoadComponent(*tree, {{"RootPIDL", "PIDL_PERSONAL"}});
    if (way != Way::Loaded) tree->OnEdited = host;
    TTreeNode* node = Prepare(tree);
    ASSERT_NE(node, nullptr);
    // Reading OnEdited gives the host's handler, so a form written keeps it.
    EXPECT_EQ(GetPropValue(*tree, "OnEdited"), TPropValue(host.Method()));
    hostSaw.clear();
    changed.clear();

    Type(node, "rewrite me");

    EXPECT_EQ(hostSaw, Strings{"rewrite me"});
    EXPECT_EQ(node->Text(), "e-folder");
    EXPECT_TRUE(docs.Child("e-folder").Exists()) << "the shell got the host's name";
    // The renamed node has moved: b-folder stood before d-folder, e-folder sorts after it.
    EXPECT_EQ(Texts(Root(tree)), (Strings{"d-folder", "e-folder"}));
    EXPECT_EQ(changed, Strings{"e-folder"});
    // Back, for the next way.
    EXPECT_TRUE(AsShellNode(node)->SetDisplaynameName("b-folder"));
  }
}

TEST_F(RenamingTest, WhoMayEdit) {
  // These attributes leave out SFGAO_CANRENAME, which is what makes the item refuse an edit.
  docs.AddFolder("fixed").SetAttributes(SFGAO_FOLDER | SFGAO_FILESYSTEM);
  TNestora* tree = NewControl();
  TTreeNode* node = Prepare(tree);
  std::vector<std::string> asked;
  bool allow = true;
  tree->OnEditing = [&](TObject*, TTreeNode* n, bool& a) {
    asked.push_back(n->Text());
    a = allow;
  };
  EXPECT_FALSE(Root(tree)->EditText()) << "never the root";
  EXPECT_FALSE(Child(Root(tree), "fixed")->EditText()) << "not renamable";
  EXPECT_EQ(ui.OpenEditor(*tree), nullptr);
  allow = false;
  EXPECT_FALSE(node->EditText()) << "the host said no";
  // The root and the fixed folder are in the list although the host allowed them, so the control's
  // own refusal comes after the host's answer.
  EXPECT_EQ(asked, (Strings{"Docs", "fixed", "b-folder"})) << "the host is asked first";
  allow = true;
  EXPECT_TRUE(node->EditText());
  // No text was queued, so the editor stays open and has to be cancelled.
  EXPECT_EQ(ui.OpenEditor(*tree), node);
  ui.CancelEdit(*tree);
}

TEST_F(RenamingTest, ARefusalPutsTheOldLabelBackAndChangesNothing) {
  TNestora* tree = NewControl();
  TShellNode* node = AsShellNode(Prepare(tree));
  docs.Child("b-folder").RefuseRename();
  const LPITEMIDLIST relative = node->NodeInfo.RelativePidl;
  const LPITEMIDLIST absolute = node->AbsolutePidl();
  const Strings order = Texts(Root(tree));
  changed.clear();
  // A z-folder would sort after d-folder, so the unchanged order also shows that the node was not
  // moved.
  Type(node, "z-folder");
  EXPECT_EQ(node->Text(), "b-folder");
  EXPECT_EQ(node->NodeInfo.RelativePidl, relative);
  EXPECT_EQ(node->AbsolutePidl(), absolute);
  EXPECT_EQ(Texts(Root(tree)), order);
  EXPECT_TRUE(changed.empty());
}

TEST_F(RenamingTest, TheLabelShowsTheShellsNameOfTheRenamedItem) {
  TNestora* tree = NewControl();
  TShellNode* node = AsShellNode(Prepare(tree));
  // Set after the node was listed, so the new label can only come from asking the shell again
  // after the rename, not from the typed text.
  docs.Child("b-folder").SetDisplayName("Shown Otherwise");
  Type(node, "a-folder");
  EXPECT_TRUE(docs.Child("a-folder").Exists());
  EXPECT_EQ(node->Text(), "Shown Otherwise");
  EXPECT_EQ(changed, Strings{"Shown Otherwise"}) << "OnChange sees the label it will keep";
}

TEST_F(RenamingTest, AHostHandlerThatDeletesTheNodeStopsTheRename) {
  TNestora* tree = NewControl();
  TTreeNode* node = Prepare(tree);
  // The node is gone once the handler returns, so the test does not use its pointer after Type.
  tree->OnEdited = [](TObject*, TTreeNode* n, std::string&) { n->Delete(); };
  // Zeroes the call counts, so that the SetNameOf count below covers this edit alone.
  UseMemoryNamespace().ResetCalls();
  Type(node, "gone");
  EXPECT_EQ(UseMemoryNamespace().Calls().SetNameOf, 0);
  EXPECT_EQ(Texts(Root(tree)), Strings{"d-folder"});
}

}  // namespace
