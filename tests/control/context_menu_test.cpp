// Context-menu requests on the control: which menu they show, where, for
// which node, and what the chosen command reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_fixture.h"
#include "vcl/menus.h"
#include "winapi/menu.h"

namespace {

// What the shell's context-menu objects were asked, across one test.
struct MenuRecord {
  // Arguments of a QueryContextMenu call apart from the menu handle: the insert position, the
  // identifier range and the CMF_ flags.
  struct Query {
    UINT index, first, last, flags;
  };
  std::vector<std::string> asked;  // the items GetUIObjectOf was asked for
  std::vector<HWND> owners;
  std::vector<Query> queries;
  std::vector<CMINVOKECOMMANDINFO> invoked;
  // An item's position here is also its verb offset: "Open" is 0 and "Properties" is 1.
  std::vector<std::string> items = {"Open", "Properties"};
  bool failQuery = false;
  // A failure code makes the GetUIObjectOf handler return before it creates a menu object.
  HRESULT uiObject = S_OK;
};

// Plays the shell's menu object and logs each query and invocation. The log belongs to the
// fixture, so a test can still read it after the last reference to this object is gone.
class TRecordingMenu final : public ComObject<IContextMenu> {
 public:
  explicit TRecordingMenu(MenuRecord& record) : FRecord(record) {}
  HRESULT QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                           UINT uFlags) override {
    FRecord.queries.push_back({indexMenu, idCmdFirst, idCmdLast, uFlags});
    if (FRecord.failQuery) return E_FAIL;
    for (std::size_t i = 0; i < FRecord.items.size(); ++i) {
      // Item i goes to position indexMenu + i with identifier idCmdFirst + i. With a first
      // identifier of 1, "Open" gets 1 and "Properties" gets 2.
      InsertMenuA(hmenu, indexMenu + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                  idCmdFirst + i, FRecord.items[i].c_str());
    }
    // On success QueryContextMenu reports the largest identifier offset used plus one in the
    // result's code. Offsets 0 and 1 give 2, which is the number of items.
    return static_cast<HRESULT>(FRecord.items.size());
  }
  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* pici) override {
    FRecord.invoked.push_back(*pici);
    // The verb is a number carried in the pointer, not text, so it is compared as an integer and
    // never read through.
    const auto offset = reinterpret_cast<std::uintptr_t>(pici->lpVerb);
    return offset < FRecord.items.size() ? S_OK : E_INVALIDARG;
  }
  HRESULT GetCommandString(std::uintptr_t, UINT, UINT*, char*, UINT) override { return E_NOTIMPL; }

 private:
  MenuRecord& FRecord;
};

class ContextMenuTest : public ControlTest {
 protected:
  ContextMenuTest() {
    MemoryNamespace& ns = UseMemoryNamespace();
    docs = ns.Root().AddFolder("Docs");
    docs.AddFile("a.txt");
    docs.AddFile("b.txt");
    ns.OnGetUIObjectOf([this](MemoryNode item, HWND owner, REFIID riid, void** ppv) {
      // Logged before the failure check, so a request that is refused still appears in the record.
      record.asked.push_back(item.Name());
      record.owners.push_back(owner);
      if (FAILED(record.uiObject)) return record.uiObject;
      auto* menu = new TRecordingMenu(record);
      // QueryInterface takes the caller's reference and Release drops the one from creation. The
      // caller ends up as sole owner, and if the interface is refused the object goes at once.
      const HRESULT hr = menu->QueryInterface(riid, ppv);
      menu->Release();
      return hr;
    });
    // Counted before the test makes a control, so TearDown compares against a state without any of
    // its menus.
    menusBefore = MenusAlive();
  }
  void TearDown() override {
    // Compared while the forms and controls still exist, so a menu that would only go away with
    // its control counts as left over.
    EXPECT_EQ(MenusAlive(), menusBefore) << "menus not destroyed";
    ControlTest::TearDown();
  }

  // The control showing Docs expanded, nothing selected but the root.
  TNestora* Tree() {
    TNestora* tree = ShownControl();
    tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
    DocsNode(tree)->Expand(false);
    return tree;
  }
  // Docs is the only item the constructor puts under the root, so index 0 finds it.
  static TTreeNode* DocsNode(TNestora* tree) { return Root(tree)->Item(0); }
  static TTreeNode* FileNode(TNestora* tree, int i) { return DocsNode(tree)->Item(i); }
  static HWND OwnerOf(TNestora* tree) { return tree->Parent()->Handle(); }
  // Centre of the node's text in client coordinates. The halves round down: a text from 20 to 61
  // has its middle at 20 + 41 / 2 = 40.
  static TPoint Middle(TTreeNode* node) {
    const TRect r = node->DisplayRect(true);
    return {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
  }

  MemoryNode docs{nullptr, nullptr};
  MenuRecord record;
  int menusBefore = 0;
};

TEST_F(ContextMenuTest, ARightClickShowsTheShellsMenuWithTheSampleItemOnTop) {
  TNestora* tree = Tree();
  TTreeNode* selected = tree->Selected();
  TTreeNode* file = FileNode(tree, 1);
  // No choice was queued for the menu, so it closes without a command.
  ui.RightClick(*tree, file);
  ASSERT_EQ(ui.MenusShown().size(), 1u);
  const auto& shown = ui.MenusShown()[0];
  EXPECT_EQ(shown.Texts, (std::vector<std::string>{"New Item", "Open", "Properties"}));
  EXPECT_EQ(shown.Commands, (std::vector<UINT>{199, 1, 2}));
  // TPM_RETURNCMD hands the chosen identifier back to the caller instead of posting WM_COMMAND, so
  // the control itself has to pass the command on.
  EXPECT_EQ(shown.Flags, TPM_RETURNCMD | TPM_RIGHTBUTTON);
  EXPECT_EQ(shown.Owner, tree->Handle());
  const TPoint at = tree->ClientToScreen(ui.TreePeerOf(*tree)->LabelPoint(file));
  EXPECT_EQ(shown.X, at.X);
  EXPECT_EQ(shown.Y, at.Y);
  // Asked of the clicked node's parent folder, for that node, with the
  // message window as owner; the shell's range stays below the sample item.
  EXPECT_EQ(record.asked, std::vector<std::string>{"b.txt"});
  EXPECT_EQ(record.owners, std::vector<HWND>{OwnerOf(tree)});
  ASSERT_EQ(record.queries.size(), 1u);
  // The shell's items are inserted from position 0, yet the sample item is shown above them, so it
  // has to be added after this query.
  EXPECT_EQ(record.queries[0].index, 0u);
  EXPECT_EQ(record.queries[0].first, 1u);
  EXPECT_EQ(record.queries[0].last, 198u);
  EXPECT_EQ(record.queries[0].flags, CMF_NORMAL);
  // Dismissed: nothing runs, and the request left the selection alone.
  EXPECT_TRUE(record.invoked.empty());
  EXPECT_EQ(tree->Selected(), selected);
}

TEST_F(ContextMenuTest, AChosenShellCommandRunsWithTheRecordOfTheCall) {
  TNestora* tree = Tree();
  // Queued before the click, because the menu is shown, answered and acted on before RightClick
  // returns.
  ui.QueueMenuItem("Open");
  ui.RightClick(*tree, FileNode(tree, 0));
  ASSERT_EQ(record.invoked.size(), 1u);
  const CMINVOKECOMMANDINFO& info = record.invoked[0];
  EXPECT_EQ(info.cbSize, sizeof(CMINVOKECOMMANDINFO));
  EXPECT_EQ(info.fMask, CMIC_MASK_FLAG_NO_UI);
  EXPECT_EQ(info.hwnd, OwnerOf(tree));
  // The shell's first item: identifier 1, numeric verb 0.
  EXPECT_EQ(info.lpVerb, MAKEINTRESOURCEA(0));
  EXPECT_EQ(info.lpParameters, nullptr);
  EXPECT_EQ(info.lpDirectory, nullptr);
  EXPECT_EQ(info.nShow, SW_SHOW);
  EXPECT_EQ(info.dwHotKey, 0u);
  EXPECT_EQ(info.hIcon, nullptr);
  // Only the sample item brings up a message box; a shell command does not.
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(ContextMenuTest, TheSampleItemShowsItsCaptionThenReachesTheShellToo) {
  TNestora* tree = Tree();
  tree->SetSampleItemCaption("Userdefined Item");
  // Chosen by identifier here, since the caption is what the test changes.
  ui.QueueMenuCommand(TNestora::SampleCommand);
  ui.RightClick(*tree, FileNode(tree, 0));
  ASSERT_EQ(ui.MenusShown().size(), 1u);
  EXPECT_EQ(ui.MenusShown()[0].Texts[0], "Userdefined Item");
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].Text, "Userdefined Item");
  // The shell has no item of that number and fails quietly.
  ASSERT_EQ(record.invoked.size(), 1u);
  // Identifiers turn into verbs by subtracting the first of the range, 1. The sample item's 199
  // becomes 198, far beyond the two recorded items, so InvokeCommand answers E_INVALIDARG.
  EXPECT_EQ(record.invoked[0].lpVerb, MAKEINTRESOURCEA(TNestora::SampleCommand - 1));
}

TEST_F(ContextMenuTest, KeyboardRequestsOpenAtTheMiddleOfTheSelectedNodesText) {
  TNestora* tree = Tree();
  TTreeNode* file = FileNode(tree, 1);
  tree->SetSelected(file);
  ui.PressShiftF10(*tree);
  ui.PressMenuKey(*tree);
  ASSERT_EQ(ui.MenusShown().size(), 2u);
  // Keyboard requests carry no mouse position, so the expected point is computed from the node's
  // text and turned into screen coordinates.
  const TPoint at = tree->ClientToScreen(Middle(file));
  for (const auto& shown : ui.MenusShown()) {
    EXPECT_EQ(shown.X, at.X);
    EXPECT_EQ(shown.Y, at.Y);
  }
  // Each key press asks the shell anew; no menu object is kept from the first request.
  EXPECT_EQ(record.asked, (std::vector<std::string>{"b.txt", "b.txt"}));

  // With nothing selected a keyboard request shows nothing.
  TNestora* empty = NewControl();
  ui.PressShiftF10(*empty);
  // The count runs on from the two menus above, so 2 means that no third was shown.
  EXPECT_EQ(ui.MenusShown().size(), 2u);
}

// Which menu a request shows, and when none.
struct RequestCase {
  const char* name;
  TPopupMenuMode mode;
  bool hostMenu;  // PopupMenu is set
  enum Where { kFile, kRoot, kEmptySpace } where;
  bool refuse;        // OnPopupMenu clears Allow
  HRESULT uiObject;   // GetUIObjectOf's answer
  bool failQuery;     // QueryContextMenu fails
  std::vector<std::string> shown;  // the menu's items; empty for no menu
};

TEST_F(ContextMenuTest, EachRequestShowsTheMenuItsModeAndTheHostAllow) {
  // The root and empty-space rows in system mode also set a host menu, which shows that it is no
  // fallback for a missing shell menu. When only QueryContextMenu fails, the sample item still
  // appears alone; without a menu object nothing does.
  const std::vector<RequestCase> cases = {
      {"shell menu", pmm_System, false, RequestCase::kFile, false, S_OK, false,
       {"New Item", "Open", "Properties"}},
      {"empty space, system mode", pmm_System, true, RequestCase::kEmptySpace, false, S_OK, false,
       {}},
      {"the root, system mode", pmm_System, true, RequestCase::kRoot, false, S_OK, false, {}},
      {"refused by the host", pmm_System, false, RequestCase::kFile, true, S_OK, false, {}},
      {"no menu object", pmm_System, false, RequestCase::kFile, false, E_FAIL, false, {}},
      {"the menu object fails", pmm_System, false, RequestCase::kFile, false, S_OK, true,
       {"New Item"}},
      {"host menu", pmm_PopupMenu, true, RequestCase::kFile, false, S_OK, false, {"Host Item"}},
      {"host menu on the root", pmm_PopupMenu, true, RequestCase::kRoot, false, S_OK, false,
       {"Host Item"}},
      {"host menu over empty space", pmm_PopupMenu, true, RequestCase::kEmptySpace, false, S_OK,
       false, {"Host Item"}},
      {"host menu refused", pmm_PopupMenu, true, RequestCase::kFile, true, S_OK, false, {}},
      {"host mode without a menu", pmm_PopupMenu, false, RequestCase::kFile, false, S_OK, false,
       {}},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the menus shown in the previous round, so the counts below belong to this case alone.
    ui.Reset();
    record.uiObject = c.uiObject;
    record.failQuery = c.failQuery;
    TNestora* tree = Tree();
    // Made in each round but attached only when the case asks for it. The form owns it and frees
    // it in TearDown.
    auto* host = new TPopupMenu(tree->Owner());
    auto* item = new TMenuItem(host);
    item->SetCaption("Host Item");
    host->Items()->Add(item);
    tree->SetPopupMenuMode(c.mode);
    if (c.hostMenu) tree->SetPopupMenu(host);
    std::vector<TShellNode*> asked;
    tree->OnPopupMenu = [&](TShellNode* node, bool& allow) {
      asked.push_back(node);
      // Only ever cleared here: the cases that do show a menu rely on allow arriving as true.
      if (c.refuse) allow = false;
    };
    if (c.where == RequestCase::kEmptySpace) {
      // Near the bottom left corner, below the tree's four rows: the root, Docs and its two files.
      ui.RightClickAt(*tree, 5, tree->Height() - 5);
      EXPECT_TRUE(asked.empty()) << "OnPopupMenu is not asked without a node";
    } else {
      TTreeNode* node = c.where == RequestCase::kRoot ? Root(tree) : FileNode(tree, 0);
      ui.RightClick(*tree, node);
      // The handler runs exactly once for a node, in both modes, even where no menu follows, as
      // for the root in system mode.
      EXPECT_EQ(asked, std::vector<TShellNode*>{AsShellNode(node)});
    }
    if (c.shown.empty()) {
      EXPECT_TRUE(ui.MenusShown().empty());
    } else {
      ASSERT_EQ(ui.MenusShown().size(), 1u);
      EXPECT_EQ(ui.MenusShown()[0].Texts, c.shown);
    }
    if (c.mode == pmm_PopupMenu && !c.shown.empty()) {
      // The host's menu has to know which control it was opened for, so that its handlers can
      // tell.
      EXPECT_EQ(host->PopupComponent(), tree);
    }
  }
}

TEST_F(ContextMenuTest, ADestroyedHostMenuIsNeverShown) {
  TNestora* tree = Tree();
  auto* host = new TPopupMenu(tree->Owner());
  tree->SetPopupMenuMode(pmm_PopupMenu);
  tree->SetPopupMenu(host);
  // Freed while the control still refers to it. The property has to fall back to null by itself,
  // or the click below would use a dead menu.
  TComponent::Free(host);
  EXPECT_EQ(tree->PopupMenu(), nullptr);
  ui.RightClick(*tree, FileNode(tree, 0));
  EXPECT_TRUE(ui.MenusShown().empty());
}

TEST_F(ContextMenuTest, AHandlerThatRebuildsTheTreeLeavesNoMenuForAGoneNode) {
  TNestora* tree = Tree();
  TTreeNode* file = FileNode(tree, 0);
  // Deletes the clicked node in the middle of the request: a.txt leaves the folder and the refresh
  // drops its node. From then on file dangles, so the test does not touch it after the click.
  tree->OnPopupMenu = [&](TShellNode*, bool&) {
    docs.Child("a.txt").Remove();
    tree->UpdateTree();
  };
  ui.RightClick(*tree, file);
  EXPECT_EQ(DocsNode(tree)->Count(), 1);
  EXPECT_TRUE(ui.MenusShown().empty());
  // Empty because the loss is noticed before the shell is asked for a menu object.
  EXPECT_TRUE(record.asked.empty());
}

// A derived control that replaces the shell's menu with one of its own and
// acts on its own identifier.
class TReplacingTree : public TNestora {
 public:
  using TNestora::TNestora;
  std::vector<int> commands;

 protected:
  // Menu is passed by reference, so the override can destroy the one it gets and hand back
  // another. The control then has to track and destroy the new handle; TearDown's menu count
  // depends on it.
  void ModifySystemContextMenu(TShellNode*, HMENU& Menu) override {
    DestroyMenu(Menu);
    Menu = CreatePopupMenu();
    AppendMenuA(Menu, MF_STRING, 500, "Mine");
  }
  // Does not call the inherited method, so the command goes no further than this list.
  void InvokeSystemContextMenuCommand(int Command) override { commands.push_back(Command); }
};

TEST_F(ContextMenuTest, ADerivedControlsReplacementMenuIsTrackedAndDestroyed) {
  // Built by hand because NewControl makes only plain TNestora controls. The form is therefore
  // unknown to the fixture and has to be freed at the end of the test, before TearDown takes the
  // namespace away.
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 400, 500);
  auto* tree = new TReplacingTree(form);
  tree->SetParent(form);
  tree->HandleNeeded();
  tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
  DocsNode(tree)->Expand(false);
  ui.QueueMenuItem("Mine");
  ui.RightClick(*tree, FileNode(tree, 0));
  ASSERT_EQ(ui.MenusShown().size(), 1u);
  EXPECT_EQ(ui.MenusShown()[0].Texts, std::vector<std::string>{"Mine"});
  // 500 lies outside the identifiers of the standard menu, 1 to 199, and still arrives unchanged.
  EXPECT_EQ(tree->commands, std::vector<int>{500});
  EXPECT_TRUE(ui.MessageBoxes().empty());
  TComponent::Free(form);
}

}  // namespace
