// The main form's handlers on the headless back end: each option control
// acts on its property of the tree, read back; the tree's events fill the
// path strip, ask before the known problem item expands, and start label
// editing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixture_drive.h"
#include "main_form.h"
#include "memory_namespace.h"
#include "shellapi/shell.h"
#include "vcl/headless.h"
#include "vcl/headless_controls.h"

namespace {

// A missing name and a control of another type end alike: the cast gives null and the exception
// fails the test, so callers need not check the pointer.
template <class T>
T* Find(TForm1& form, const char* name) {
  auto* c = dynamic_cast<T*>(form.FindComponent(name));
  if (!c) throw std::logic_error(std::string("no control ") + name);
  return c;
}

// Looks at direct children only and compares the text exactly, case included, which the tests with
// "EasyFTP" and "easyftp" depend on. The first match wins; no match gives nullptr. The parent must
// not be null.
TTreeNode* ChildNamed(TTreeNode* parent, const std::string& text) {
  for (TTreeNode* c = parent->GetFirstChild(); c; c = c->getNextSibling()) {
    if (c->Text() == text) return c;
  }
  return nullptr;
}

// The form over the fixture drive: C: is a temporary folder holding
// home/me/Desktop/Notes, the desktop shows Notes.
class HandlersTest : public ::testing::Test {
 protected:
  // The order counts: the folders are in place and the headless back end is installed before the
  // form is built, and the blocks are counted before its tree can allocate any list.
  void SetUp() override {
    fixture_drive::Reset();
    fixture_drive::MakeDir("home/me/Desktop/Notes/Inner");
    ui = &InstallHeadless();
    liveBlocks = ShellMallocLiveBlocks();
    form = std::make_unique<TForm1>(nullptr);
    form->Show();
    // Clears what was recorded while the form was built and shown, so that a test counts only the
    // message boxes its own steps cause.
    ui->Reset();
  }
  void TearDown() override {
    // The form goes before the count is compared, because its tree holds item ID lists for as long
    // as it lives.
    form.reset();
    EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks) << "item ID lists were not given back";
  }

  TNestora& Tree() { return *form->Nestora1; }
  // Root and Notes are looked up on each call and not stored, since tests change the root and list
  // the folders again between calls.
  TTreeNode* Root() { return Tree().Items()->GetFirstNode(); }
  TTreeNode* Notes() { return ChildNamed(Root(), "Notes"); }

  THeadless* ui = nullptr;
  std::size_t liveBlocks = 0;
  std::unique_ptr<TForm1> form;
};

// Pairs the component name of a check box with a getter for the property it stands for, so that
// one loop can treat all rows alike.
struct CheckBoxCase {
  const char* box;
  std::function<bool(const TNestora&)> property;
};

// A getter has to give true exactly when its box should be checked. PopupMenuMode is a mode and no
// flag, so its row compares with pmm_System.
const CheckBoxCase kCheckBoxes[] = {
    {"CB_TF_FOLDERS", [](const TNestora& t) { return t.Options().Contains(TF_FOLDERS); }},
    {"CB_TF_NONFOLDERS", [](const TNestora& t) { return t.Options().Contains(TF_NONFOLDERS); }},
    {"CB_TF_HIDDEN", [](const TNestora& t) { return t.Options().Contains(TF_HIDDEN); }},
    {"ShowIcons", [](const TNestora& t) { return t.ShowIcons(); }},
    {"ShowVirtualFolders", [](const TNestora& t) { return t.ShowVirtualFolders(); }},
    {"ShowSharedOverlay", [](const TNestora& t) { return t.ShowSharedOverlay(); }},
    {"ShowLinkOverlay", [](const TNestora& t) { return t.ShowLinkOverlay(); }},
    {"ShowMessages", [](const TNestora& t) { return t.ShowMessages(); }},
    {"ReadOnly", [](const TNestora& t) { return t.ReadOnly(); }},
    {"PopupMenuMode", [](const TNestora& t) { return t.PopupMenuMode() == pmm_System; }},
    {"UpdAuto", [](const TNestora& t) { return t.UpdAuto(); }},
    {"UpdAutoRec", [](const TNestora& t) { return t.UpdAutoRec(); }},
    {"RootUsePidl", [](const TNestora& t) { return t.RootUsePIDL(); }},
    {"FileMaskUse", [](const TNestora& t) { return t.FileMaskUse(); }},
};

// The boxes start in different states, so the property is compared with the box itself and not
// with a fixed value. Two clicks take each box through both directions, whichever comes first.
TEST_F(HandlersTest, EveryCheckBoxSwitchesItsPropertyBothWays) {
  for (const CheckBoxCase& c : kCheckBoxes) {
    SCOPED_TRACE(c.box);
    auto* box = Find<TCheckBox>(*form, c.box);
    ASSERT_EQ(c.property(Tree()), box->Checked()) << "FormShow copied the property";
    // Taken before the first click, because two clicks must restore the whole set: for
    // CB_TF_HIDDEN, {TF_FOLDERS} becomes {TF_FOLDERS, TF_HIDDEN} and then {TF_FOLDERS} again.
    const TVisOptions otherOptions = Tree().Options();
    ClickControl(*box);
    EXPECT_EQ(c.property(Tree()), box->Checked());
    ClickControl(*box);
    EXPECT_EQ(c.property(Tree()), box->Checked());
    // The option boxes keep the other flags as they were.
    EXPECT_EQ(Tree().Options(), otherOptions);
  }
}

// The clicks build on one another from the starting set {TF_FOLDERS}: hidden is added, folders
// removed, non-folders added. Comparing the complete set each time shows that no other flag moved.
TEST_F(HandlersTest, TheOptionBoxesChangeOnlyTheirOwnFlag) {
  ClickControl(*form->CB_TF_HIDDEN);
  EXPECT_EQ(Tree().Options(), (TVisOptions{TF_FOLDERS, TF_HIDDEN}));
  ClickControl(*form->CB_TF_FOLDERS);
  EXPECT_EQ(Tree().Options(), (TVisOptions{TF_HIDDEN}));
  ClickControl(*form->CB_TF_NONFOLDERS);
  EXPECT_EQ(Tree().Options(), (TVisOptions{TF_NONFOLDERS, TF_HIDDEN}));
}

TEST_F(HandlersTest, TheRootItemsChooseTheirRootAndNoItemGivesTheDesktop) {
  struct Case {
    int index;
    TPidls root;
  };
  // The item index equals the enumerator value, as with 12 for PIDL_DRIVES. Each -1 follows a
  // different root, so the desktop has to come from the handler and cannot be left over from the
  // row before.
  for (const Case& c : {Case{12, PIDL_DRIVES}, Case{9, PIDL_BITBUCKET}, Case{-1, PIDL_DESKTOP},
                        Case{17, PIDL_USERDEFINED}, Case{-1, PIDL_DESKTOP}}) {
    SCOPED_TRACE(c.index);
    // Choosing "none" raises no click: the handler is called as the group
    // would for it.
    form->PidlRoot->SetItemIndex(c.index);
    form->PidlRootClick(form->PidlRoot);
    EXPECT_EQ(Tree().RootPIDL(), c.root);
    // A single top-level node shows that the new root replaced the old one and was not added
    // beside it.
    EXPECT_EQ(Tree().Items()->TopLevelCount(), 1);
  }
  // ChooseItem raises the click itself, so this also covers the binding between the group and its
  // handler.
  ChooseItem(*form->PidlRoot, 12);
  EXPECT_EQ(Root()->Text(), "Computer");
}

TEST_F(HandlersTest, TheSortGroupsSetTypeAndOrder) {
  ChooseItem(*form->FileSorttype, 2);
  EXPECT_EQ(Tree().FileSortType(), so_Type);
  ChooseItem(*form->FileSorttype, 3);
  EXPECT_EQ(Tree().FileSortType(), so_Date);
  // Descending is chosen first, so that the later choice of item 0 has to bring ascending back.
  ChooseItem(*form->FileSortOrder, 1);
  EXPECT_EQ(Tree().FileSortOrder(), so_Descending);
  ChooseItem(*form->FileSortOrder, 0);
  EXPECT_EQ(Tree().FileSortOrder(), so_Ascending);
}

TEST_F(HandlersTest, TheSelectionFillsTheStripAndTheEditAndEnablesItsButtons) {
  ui->Click(Tree(), Notes());
  // The checks below compare against the path of the selection, so they mean nothing unless Notes
  // is selected.
  ASSERT_EQ(Tree().Selected(), Notes());
  const std::string path = Tree().GetPath();
  EXPECT_NE(path.find("Notes"), std::string::npos) << path;
  EXPECT_EQ(Find<TPanel>(*form, "DirectoryLabel")->Caption(), path);
  EXPECT_EQ(form->Path->Text(), path);
  EXPECT_TRUE(form->UpdSel->Enabled());
  EXPECT_TRUE(form->EditName->Enabled());
  // The desktop cannot be renamed.
  ui->Click(Tree(), Root());
  EXPECT_FALSE(form->EditName->Enabled());
}

// Clearing ReadOnly must consult the selected item again and not simply enable the button. The
// same two clicks therefore give it back for Notes but leave it disabled for the desktop.
TEST_F(HandlersTest, ReadOnlyDisablesEditNameAndClearingItFollowsTheItemAgain) {
  ui->Click(Tree(), Notes());
  ClickControl(*form->ReadOnly);
  EXPECT_TRUE(Tree().ReadOnly());
  EXPECT_FALSE(form->EditName->Enabled());
  ClickControl(*form->ReadOnly);
  EXPECT_TRUE(form->EditName->Enabled());
  ui->Click(Tree(), Root());
  ClickControl(*form->ReadOnly);
  ClickControl(*form->ReadOnly);
  EXPECT_FALSE(form->EditName->Enabled()) << "the desktop has no rename attribute";
}

TEST_F(HandlersTest, EditNameOpensTheEditorOnTheSelectedNode) {
  ui->Click(Tree(), Notes());
  ClickControl(*form->EditName);
  EXPECT_EQ(ui->OpenEditor(Tree()), Notes());
  EXPECT_TRUE(Tree().Focused());
  // Ends the edit, so that TearDown does not destroy the form while an editor is open.
  ui->CancelEdit(Tree());
}

TEST_F(HandlersTest, F2WithAnyModifiersEditsTheSelectedLabel) {
  for (TShiftState shift : {TShiftState{}, TShiftState{ssShift}, TShiftState{ssCtrl},
                            TShiftState{ssShift, ssCtrl, ssAlt}}) {
    SCOPED_TRACE(shift.Bits());
    ui->Click(Tree(), Notes());
    ui->PressKey(Tree(), VK_F2, shift);
    EXPECT_EQ(ui->OpenEditor(Tree()), Notes());
    // An editor left open here would satisfy the check of the next round without its key press
    // doing anything.
    ui->CancelEdit(Tree());
  }
  // Notes is still selected, so only the different key code can be the reason that no editor
  // opens.
  ui->PressKey(Tree(), VK_F2 + 1);
  EXPECT_EQ(ui->OpenEditor(Tree()), nullptr);
}

// Both ways into editing, the key and the button, have to cope with a null selection. The ASSERT
// makes sure there really is none before either is tried.
TEST_F(HandlersTest, F2WithoutASelectionDoesNothing) {
  Tree().SetSelected(nullptr);
  ASSERT_EQ(Tree().Selected(), nullptr);
  ui->PressKey(Tree(), VK_F2);
  EXPECT_EQ(ui->OpenEditor(Tree()), nullptr);
  ClickControl(*form->EditName);
  EXPECT_EQ(ui->OpenEditor(Tree()), nullptr);
}

TEST_F(HandlersTest, EnterInThePathEditSelectsThePathAndShowsWhatTheControlKept) {
  ui->Click(Tree(), Notes());
  const std::string notes = Tree().GetPath();
  // Moves the selection away from Notes, so that "Inner" can only become selected through the
  // Enter key below.
  ui->Click(Tree(), Root());
  TypeText(*form->Path, notes + "\\Inner");
  EXPECT_EQ(Tree().Selected(), Root()) << "typing alone selects nothing";
  ui->PressKey(*form->Path, VK_RETURN);
  ASSERT_NE(Tree().Selected(), nullptr);
  EXPECT_EQ(Tree().Selected()->Text(), "Inner");
  EXPECT_EQ(form->Path->Text(), Tree().GetPath());

  // The path the control shows already: the tree stays, the edit is
  // rewritten with the control's spelling.
  TTreeNode* selected = Tree().Selected();
  // The pointer is compared and not the text, because a different node with the same label would
  // pass a comparison of texts.
  TypeText(*form->Path, Tree().GetPath());
  ui->PressKey(*form->Path, VK_RETURN);
  EXPECT_EQ(Tree().Selected(), selected);
  EXPECT_EQ(form->Path->Text(), Tree().GetPath());
}

TEST_F(HandlersTest, EnterInTheRootEditActsAsTheSetRootButton) {
  ui->Click(Tree(), Notes());
  const std::string notes = Tree().GetPath();
  // Runs the same steps once with the button and once with Enter. Each round ends with RootUsePidl
  // set and "C:\" applied, so the second cannot pass on the root the first one left.
  for (bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter);
    ClickControl(*form->RootUsePidl);  // clear: the root comes from RootDir
    ASSERT_FALSE(Tree().RootUsePIDL());
    // The trailing backslash lets the typed text differ from the path the control reported, which
    // is why the edit is checked against RootDir and not against what was typed.
    TypeText(*form->RootDir, notes + "\\");
    if (byEnter) {
      ui->PressKey(*form->RootDir, VK_RETURN);
    } else {
      ClickControl(*Find<TButton>(*form, "SetRootDir"));
    }
    EXPECT_EQ(Root()->Text(), "Notes");
    EXPECT_EQ(form->RootDir->Text(), Tree().RootDir()) << "the edit shows what the control kept";
    ClickControl(*form->RootUsePidl);
    TypeText(*form->RootDir, "C:\\");
    ClickControl(*Find<TButton>(*form, "SetRootDir"));
  }
  // Other keys do not set the root.
  ClickControl(*form->RootUsePidl);
  TypeText(*form->RootDir, notes);
  ui->PressKey(*form->RootDir, 'X');
  EXPECT_NE(Tree().RootDir(), notes);
}

TEST_F(HandlersTest, RootUserPidlFromTheSelectionAndClearingIt) {
  auto* button1 = Find<TButton>(*form, "Button1");
  auto* button3 = Find<TButton>(*form, "Button3");

  ui->Click(Tree(), Notes());
  ClickControl(*button1);
  // Button1 only stores the selected item as the user root. The tree keeps showing the desktop
  // until PIDL_USERDEFINED is chosen.
  EXPECT_EQ(Root()->Text(), "Desktop") << "the user root shows once chosen";
  ChooseItem(*form->PidlRoot, PIDL_USERDEFINED);
  EXPECT_EQ(Root()->Text(), "Notes");

  // With no selection the button changes nothing.
  Tree().SetSelected(nullptr);
  ClickControl(*button1);
  EXPECT_EQ(Root()->Text(), "Notes");
  // Going to the desktop and back makes the tree take up the stored root again, so this tests the
  // stored list and not merely the node still on display.
  ChooseItem(*form->PidlRoot, PIDL_DESKTOP);
  ChooseItem(*form->PidlRoot, PIDL_USERDEFINED);
  EXPECT_EQ(Root()->Text(), "Notes");

  // Pressed while the user root is showing, so the tree has to fall back to the desktop at once.
  ClickControl(*button3);
  EXPECT_EQ(Root()->Text(), "Desktop");
}

TEST_F(HandlersTest, TheFileMaskAppliesOnlyWithTheSetButton) {
  // Typing changes only the edit. The tree must still report its starting masks, joined by ";",
  // until the button hands the new text over.
  TypeText(*form->FileMask, "*.md");
  EXPECT_EQ(Tree().GetFileMask(), "*.exe;*.txt;*.zzz");
  ClickControl(*Find<TButton>(*form, "ChangeFileMask"));
  EXPECT_EQ(Tree().GetFileMask(), "*.md");
}

TEST_F(HandlersTest, UpdateAndUpdateSelectedListTheFoldersAgain) {
  // Made after the form has been shown, so Update has to read the desktop folder again to find it.
  fixture_drive::MakeDir("home/me/Desktop/Later");
  ClickControl(*Find<TButton>(*form, "Update"));
  EXPECT_NE(ChildNamed(Root(), "Later"), nullptr);

  ui->Click(Tree(), Notes());
  // Expanded before "Added" exists, so the children are already listed and UpdSel must list them
  // anew, not for the first time.
  Notes()->Expand(false);
  fixture_drive::MakeDir("home/me/Desktop/Notes/Added");
  ClickControl(*form->UpdSel);
  EXPECT_NE(ChildNamed(Notes(), "Added"), nullptr);
}

TEST_F(HandlersTest, ThePopupEntriesShowTheirMessageAndCloseEndsTheForm) {
  for (const char* entry : {"Popupentry11", "Popupentry21"}) {
    Find<TMenuItem>(*form, entry)->Click();
  }
  // Stops the test before the indexing below when a box is missing. The boxes are recorded in the
  // order of the clicks.
  ASSERT_EQ(ui->MessageBoxes().size(), 2u);
  EXPECT_EQ(ui->MessageBoxes()[0].Text, "Popupentry 1");
  EXPECT_EQ(ui->MessageBoxes()[1].Text, "Popupentry 2");

  ClickControl(*Find<TButton>(*form, "Quit"));
  // Closing hides the form but does not free it: the fixture still owns it, so it can be asked
  // here and is destroyed in TearDown.
  EXPECT_FALSE(form->Visible());
}

TEST_F(HandlersTest, DraggingOverEmptySpaceShowsNoPath) {
  auto* label3 = Find<TLabel>(*form, "Label3");
  bool accept = true;
  // Two pixels above the lower edge of the tree, beneath its last row. The ASSERT confirms that no
  // node lies there.
  const TPoint p{5, Tree().ClientHeight() - 2};
  ASSERT_EQ(Tree().GetNodeAt(p.X, p.Y), nullptr);
  form->Nestora1DragOver(&Tree(), &Tree(), p.X, p.Y, dsDragMove, accept);
  EXPECT_EQ(label3->Caption(), "Drop on : ");
  EXPECT_TRUE(accept);
}

TEST_F(HandlersTest, DraggingANodeShowsWhereItWouldDropAndCarriesItsFile) {
  auto* label3 = Find<TLabel>(*form, "Label3");
  // Packs a point on the node's label into the lParam of a mouse message: three pixels from its
  // left edge and halfway down. With Top 16 and Bottom 32, y is 24.
  auto middle = [](TTreeNode* node) {
    const TRect r = node->DisplayRect(true);
    return MAKELPARAM(r.Left + 3, (r.Top + r.Bottom) / 2);
  };
  Tree().Perform(WM_LBUTTONDOWN, MK_LBUTTON, middle(Notes()));
  // Moving with the button held, from Notes to the root, is what starts the drag; the ASSERT below
  // confirms that it did.
  Tree().Perform(WM_MOUSEMOVE, MK_LBUTTON, middle(Root()));
  ASSERT_TRUE(Tree().Dragging());
  EXPECT_EQ(label3->Caption(), "Drop on : " + AsShellNode(Root())->GetNodePath());
  // The label names the node under the pointer, here the root, while the data carries the node
  // being dragged, here Notes, as a path on the host's disk.
  const TDragData data = Tree().DragData();
  ASSERT_EQ(data.Files.size(), 1u);
  EXPECT_EQ(data.Files[0], fixture_drive::Root() + "/home/me/Desktop/Notes");

  // No drop handler is bound: the drop changes nothing.
  Tree().Perform(WM_LBUTTONUP, 0, middle(Root()));
  EXPECT_FALSE(Tree().Dragging());
  EXPECT_NE(Notes(), nullptr);
  EXPECT_EQ(Tree().Selected(), Notes());
}

// The known problem item, on the in-memory namespace: only an item labelled
// exactly "EasyFTP" directly under the desktop asks, and Cancel keeps it
// collapsed.
class KnownBugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui = &InstallHeadless();
    liveBlocks = ShellMallocLiveBlocks();
    ns = std::make_unique<MemoryNamespace>();
    // Three near matches: the exact name under the desktop, the same name in another case, and the
    // exact name one level deeper. Each gets a child, so that there is something to expand.
    ns->Root().AddFolder("EasyFTP").AddFolder("site");
    ns->Root().AddFolder("easyftp").AddFolder("site");
    ns->Root().AddFolder("Deep").AddFolder("EasyFTP").AddFolder("site");
    // Installed before the form is built, so that its tree reads this namespace. Holding it by
    // pointer lets TearDown end the installation at a chosen moment.
    installed.reset(new MemoryNamespace::Installation(ns->Install()));
    form = std::make_unique<TForm1>(nullptr);
    form->Show();
    ui->Reset();
  }
  void TearDown() override {
    // The reverse of SetUp: the form uses the installed namespace, and the installation refers to
    // ns, so each goes before what it depends on.
    form.reset();
    installed.reset();
    ns.reset();
    EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks);
  }
  // Follows the names down from the root, expanding each parent first so that its children are
  // listed. The node found is not expanded itself. A missing name gives nullptr and an empty path
  // gives the root.
  TTreeNode* Item(const std::vector<std::string>& path) {
    TTreeNode* node = form->Nestora1->Items()->GetFirstNode();
    for (const std::string& name : path) {
      if (!node) return nullptr;
      node->Expand(false);
      node = ChildNamed(node, name);
    }
    return node;
  }

  THeadless* ui = nullptr;
  std::size_t liveBlocks = 0;
  std::unique_ptr<MemoryNamespace> ns;
  std::unique_ptr<MemoryNamespace::Installation> installed;
  std::unique_ptr<TForm1> form;
};

TEST_F(KnownBugTest, OnlyTheTopLevelItemAsksAndTheAnswerDecides) {
  struct Case {
    std::vector<std::string> path;
    bool asks;
    int answer;
    bool expands;
  };
  const Case cases[] = {
      {{"EasyFTP"}, true, IDOK, true},
      {{"EasyFTP"}, true, IDCANCEL, false},
      {{"easyftp"}, false, 0, true},
      {{"Deep", "EasyFTP"}, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.back() + " answer " + std::to_string(c.answer));
    TTreeNode* node = Item(c.path);
    ASSERT_NE(node, nullptr);
    // An earlier row may have left the node open, as the first does with "EasyFTP", and the expand
    // button would then close it.
    node->Collapse(false);
    ui->Reset();
    // An answer is queued only where a question is expected, so none is left waiting for a later
    // row.
    if (c.asks) ui->QueueMessageBoxAnswer(c.answer);
    ui->ClickExpandButton(*form->Nestora1, node);
    ASSERT_EQ(ui->MessageBoxes().size(), c.asks ? 1u : 0u);
    if (c.asks) {
      const auto& box = ui->MessageBoxes()[0];
      EXPECT_EQ(box.Caption, "Known Bug");
      EXPECT_EQ(box.Text,
                "TNestora does not work correct with EasyFTP\rDo you still want to try to expand ?");
      EXPECT_EQ(box.Flags, 0x111u);
    }
    EXPECT_EQ(node->Expanded(), c.expands);
  }
}

TEST_F(KnownBugTest, TheDefaultAnswerIsCancel) {
  // No answer is queued, so the box falls back to its default and the node has to stay closed.
  TTreeNode* node = Item({"EasyFTP"});
  ui->ClickExpandButton(*form->Nestora1, node);
  ASSERT_EQ(ui->MessageBoxes().size(), 1u);
  EXPECT_FALSE(node->Expanded());
}

TEST_F(KnownBugTest, AnExpansionRefusedOnEntryIsNotAskedAbout) {
  TTreeNode* node = Item({"EasyFTP"});
  bool allow = false;
  // Called directly, because allow must already be false on entry. The node is the one that would
  // otherwise be asked about, so the missing box is due to the refusal alone.
  form->Nestora1Expanding(form->Nestora1, node, allow);
  EXPECT_FALSE(allow);
  EXPECT_TRUE(ui->MessageBoxes().empty());
}

}  // namespace
