// The test utility's main form on the headless back end: what it shows at
// the first start, and FormShow copying the control's properties into the
// option controls without touching the tree.
#include "main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixture_drive.h"
#include "shellapi/shell.h"
#include "vcl/form_writer.h"
#include "vcl/headless.h"

namespace {

// What a person sees of the tree: every node's depth, text, icon,
// expansion, button and selection.
std::vector<std::string> TreeState(const TNestora& tree) {
  std::vector<std::string> state;
  // The walk starts at the first top-level node and follows GetNext until it returns null, so an
  // empty tree gives an empty list. Order counts as well as content: two states compare equal only
  // if the same nodes come in the same sequence.
  for (TTreeNode* node = tree.Items()->GetFirstNode(); node; node = node->GetNext()) {
    state.push_back(std::to_string(node->Level()) + " " + node->Text() + " " +
                    std::to_string(node->ImageIndex()) + (node->Expanded() ? " open" : "") +
                    (node->HasChildren() ? " +" : "") + (node->Selected() ? " selected" : ""));
  }
  return state;
}

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_drive::MakeDir("home/me/Desktop/Notes");
    InstallHeadless();
    // The count is taken before the form exists, so whatever the form allocates has to be freed
    // again by the time TearDown compares.
    liveBlocks = ShellMallocLiveBlocks();
    form = std::make_unique<TForm1>(nullptr);
  }
  void TearDown() override {
    // The form must go first, because the item ID lists it still holds would otherwise count as
    // leaked.
    form.reset();
    EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks) << "item ID lists were not given back";
  }

  std::size_t liveBlocks = 0;
  std::unique_ptr<TForm1> form;
};

TEST_F(MainFormTest, TheStoredLayoutSelectsNoRootItemAndShowSelectsTheControlsOne) {
  // Checked before Show, since FormShow then copies the control's root into the list and moves the
  // index from -1 to 0.
  EXPECT_EQ(form->PidlRoot->ItemIndex(), -1);
  EXPECT_EQ(form->PidlRoot->Items().Count(), 18);
  form->Show();
  EXPECT_EQ(form->PidlRoot->ItemIndex(), 0);
  EXPECT_EQ(form->PidlRoot->Items()[0], "PIDL_DESKTOP");
}

TEST_F(MainFormTest, FirstStartShowsTheStoredSettings) {
  // Moves away from the Standard page first, so that finding Standard active after Show proves
  // that showing the form switched to it.
  form->Pages->SetActivePageIndex(2);
  form->Show();
  EXPECT_TRUE(form->CB_TF_FOLDERS->Checked());
  EXPECT_FALSE(form->CB_TF_NONFOLDERS->Checked());
  EXPECT_FALSE(form->CB_TF_HIDDEN->Checked());
  EXPECT_EQ(form->FileMask->Text(), "*.exe;*.txt;*.zzz");
  EXPECT_FALSE(form->FileMaskUse->Checked());
  EXPECT_TRUE(form->PopupMenuMode->Checked());
  EXPECT_EQ(form->Pages->ActivePage(), form->Standard);
  EXPECT_EQ(form->RootDir->Text(), "C:\\");

  // The tree selected its root while loading, which filled the path edit
  // and the strip above the tree.
  auto* path = dynamic_cast<TEdit*>(form->FindComponent("Path"));
  auto* strip = dynamic_cast<TPanel*>(form->FindComponent("DirectoryLabel"));
  // Either cast gives null if the component is absent or of another class, and both pointers are
  // dereferenced below, so the test has to stop here.
  ASSERT_TRUE(path && strip);
  EXPECT_EQ(strip->Caption(), form->Nestora1->GetPath());
  EXPECT_EQ(path->Text(), strip->Caption());
}

TEST_F(MainFormTest, TheControlHasItsStoredSettingsAndItsRootBuilt) {
  TNestora& tree = *form->Nestora1;
  EXPECT_TRUE(tree.RootUsePIDL());
  EXPECT_EQ(tree.RootPIDL(), PIDL_DESKTOP);
  EXPECT_EQ(tree.GetFileMask(), "*.exe;*.txt;*.zzz");
  EXPECT_EQ(tree.DragMode(), dmAutomatic);
  EXPECT_EQ(tree.PopupMenu(), form->FindComponent("PopupMenu1"));
  EXPECT_EQ(tree.SampleItemCaption(), "Userdefined Item");
  // The stored Path was not walked: the root alone is selected.
  ASSERT_EQ(tree.Items()->TopLevelCount(), 1);
  TTreeNode* root = tree.Items()->GetFirstNode();
  EXPECT_EQ(tree.Selected(), root);
  EXPECT_TRUE(root->Expanded());
  std::vector<std::string> children;
  for (TTreeNode* child = root->GetFirstChild(); child; child = child->getNextSibling()) {
    children.push_back(child->Text());
  }
  for (const char* item : {"Computer", "Trash", "Notes"}) {
    // Only presence is tested, so further desktop items and their order do not matter.
    EXPECT_NE(std::find(children.begin(), children.end(), item), children.end()) << item;
  }
}

TEST_F(MainFormTest, ClosingTheWindowEndsTheProgramsLoop) {
  THeadless& headless = InstallHeadless();
  // The fixture gives up ownership while the application runs the form as its main form; the raw
  // pointer is handed back at the end, so TearDown can destroy the form and count blocks as usual.
  TForm1* main = form.release();
  Application->SetMainForm(main);
  // Posted before Run because Run does not return until the loop ends; the close message is
  // therefore sent from inside the loop.
  headless.Post([&] { SendMessage(main->Handle(), WM_CLOSE, 0, 0); });
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(main->Visible());
  // Cleared before the fixture owns the form again, so the application does not keep a pointer to
  // a form that TearDown deletes.
  Application->SetMainForm(nullptr);
  form.reset(main);
}

// One row per control property: change sets it on the tree, shows tells whether the form's option
// controls reflect it, and property only labels a failure.
struct FormShowCase {
  const char* property;
  std::function<void(TNestora&)> change;
  std::function<bool(const TForm1&)> shows;
};

// The rows stand in the order in which FormShow fills the controls. Some values look different on
// the form: PIDL_DRIVES becomes list index 12, so_Date becomes index 3, and the mask "*.txt; *.md"
// is shown without its blank.
const FormShowCase kFormShowCases[] = {
    {"RootUsePIDL", [](TNestora& t) { t.SetRootUsePidl(false); },
     [](const TForm1& f) { return !f.RootUsePidl->Checked(); }},
    {"RootDir", [](TNestora& t) { t.SetRootDir("C:\\home"); },
     [](const TForm1& f) { return f.RootDir->Text() == "C:\\home"; }},
    {"UpdAuto", [](TNestora& t) { t.SetUpdAuto(false); },
     [](const TForm1& f) { return !f.UpdAuto->Checked(); }},
    {"UpdAutoRec", [](TNestora& t) { t.SetUpdAutoRec(true); },
     [](const TForm1& f) { return f.UpdAutoRec->Checked(); }},
    {"Options",
     [](TNestora& t) {
       // The set replaces the old options as a whole. The stored layout ticks only the folders
       // box, so leaving out TF_FOLDERS and adding the other two flips all three boxes.
       t.SetOptions({TF_NONFOLDERS, TF_HIDDEN});
     },
     [](const TForm1& f) {
       return !f.CB_TF_FOLDERS->Checked() && f.CB_TF_NONFOLDERS->Checked() &&
              f.CB_TF_HIDDEN->Checked();
     }},
    {"RootPIDL", [](TNestora& t) { t.SetRootPidl(PIDL_DRIVES); },
     [](const TForm1& f) { return f.PidlRoot->ItemIndex() == 12; }},
    {"ShowIcons", [](TNestora& t) { t.SetShowIcons(false); },
     [](const TForm1& f) { return !f.ShowIcons->Checked(); }},
    {"ShowVirtualFolders", [](TNestora& t) { t.SetShowVirtualFolders(false); },
     [](const TForm1& f) { return !f.ShowVirtualFolders->Checked(); }},
    {"FileMask", [](TNestora& t) { t.SetFileMask("*.txt; *.md"); },
     [](const TForm1& f) { return f.FileMask->Text() == "*.txt;*.md"; }},
    {"FileMaskUse", [](TNestora& t) { t.SetFileMaskUse(true); },
     [](const TForm1& f) { return f.FileMaskUse->Checked(); }},
    {"FileSortType", [](TNestora& t) { t.SetFileSortType(so_Date); },
     [](const TForm1& f) { return f.FileSorttype->ItemIndex() == 3; }},
    {"FileSortOrder", [](TNestora& t) { t.SetFileSortOrder(so_Descending); },
     [](const TForm1& f) { return f.FileSortOrder->ItemIndex() == 1; }},
    {"ReadOnly", [](TNestora& t) { t.SetReadOnly(true); },
     [](const TForm1& f) { return f.ReadOnly->Checked(); }},
    {"ShowSharedOverlay", [](TNestora& t) { t.SetShowSharedOverlay(false); },
     [](const TForm1& f) { return !f.ShowSharedOverlay->Checked(); }},
    {"ShowLinkOverlay", [](TNestora& t) { t.SetShowLinkOverlay(false); },
     [](const TForm1& f) { return !f.ShowLinkOverlay->Checked(); }},
    {"PopupMenuMode", [](TNestora& t) { t.SetPopupMenuMode(pmm_PopupMenu); },
     [](const TForm1& f) { return !f.PopupMenuMode->Checked(); }},
    {"ShowMessages", [](TNestora& t) { t.SetShowMessages(false); },
     [](const TForm1& f) { return !f.ShowMessages->Checked(); }},
};

TEST_F(MainFormTest, FormShowCopiesEveryPropertyAndLeavesTheTreeAlone) {
  form->Show();
  for (const FormShowCase& c : kFormShowCases) {
    SCOPED_TRACE(c.property);
    // Changes pile up on the one form from row to row, so later rows run with the earlier settings
    // still in place.
    c.change(*form->Nestora1);
    form->Pages->SetActivePageIndex(1);
    // Both snapshots are taken after the change, which may itself alter the tree, so a difference
    // can only come from FormShow. The node list covers what is displayed, the written text the
    // stored properties.
    const std::vector<std::string> before = TreeState(*form->Nestora1);
    const std::string text = WriteComponentText(*form->Nestora1);
    // The form is already visible, so the handler is called directly instead of through another
    // Show.
    form->FormShow(form.get());
    EXPECT_TRUE(c.shows(*form));
    EXPECT_EQ(form->Pages->ActivePage(), form->Standard);
    EXPECT_EQ(TreeState(*form->Nestora1), before);
    EXPECT_EQ(WriteComponentText(*form->Nestora1), text);
  }
}

}  // namespace

namespace {

// The handlers that come later see the controls filled in this order.
TEST_F(MainFormTest, FormShowFillsTheControlsInItsOrder) {
  form->Show();
  // All changes are made before the handlers are attached, so the controls still hold old values
  // and FormShow has something to change in each; a VCL check box, for one, raises OnClick only
  // when its state really changes.
  for (const FormShowCase& c : kFormShowCases) c.change(*form->Nestora1);
  std::vector<std::string> order;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form->Components(i));
    if (!control) continue;
    const std::string name = control->Name();
    // The name is copied into the handler because each control needs its own. Assigning the note
    // also replaces any handler the layout had set, so none of those run during FormShow.
    TNotifyEvent note([&order, name](TObject*) { order.push_back(name); });
    // Edits report new text through OnChange, while the check boxes and lists report through
    // OnClick. Controls that FormShow should not touch are hooked too, so an unexpected one would
    // appear in the list and fail the comparison.
    if (auto* edit = dynamic_cast<TCustomEdit*>(control)) {
      edit->OnChange = note;
    } else {
      control->OnClick = note;
    }
  }
  form->FormShow(form.get());
  EXPECT_EQ(order,
            (std::vector<std::string>{
                "RootUsePidl", "RootDir", "UpdAuto", "UpdAutoRec", "CB_TF_FOLDERS",
                "CB_TF_NONFOLDERS", "CB_TF_HIDDEN", "PidlRoot", "ShowIcons", "ShowVirtualFolders",
                "FileMask", "FileMaskUse", "FileSorttype", "FileSortOrder", "ReadOnly",
                "ShowSharedOverlay", "ShowLinkOverlay", "PopupMenuMode", "ShowMessages"}));
}

}  // namespace
