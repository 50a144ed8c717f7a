/*
 * Drives the tree with simulated clicks, keys and clock ticks from the headless back end and
 * checks what becomes selected, expanded or reported. TreeInputTest builds an open root with a
 * lazy folder and a plain file, and TreeKeys reuses that tree for a table of single key presses.
 * The context-menu test needs known offsets, so it puts its own tree on a form. TypeAhead builds a
 * different tree and feeds it text in bursts separated by pauses. Expansions pass through
 * TTestTree, whose asked list and fill callback the tests read and set.
 */
#include <string>
#include <vector>

#include "tree_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class TreeInputTest : public TreeTest {
 protected:
  TreeInputTest() {
    root = Nodes().Add(nullptr, "root");
    folder = Nodes().AddChild(root, "folder");
    folder->SetHasChildren(true);  // not listed yet
    file = Nodes().AddChild(root, "file");
    root->Expand(false);
    // Opening root was itself recorded, so the list is emptied to leave only what the test causes.
    view->asked.clear();
    view->fill = [this](TTreeNode* n) {
      // The count check keeps a second expansion from adding another "inner".
      if (n == folder && n->Count() == 0) Nodes().AddChild(n, "inner");
    };
  }

  TTreeNode* root;
  TTreeNode* folder;
  TTreeNode* file;
};

TEST_F(TreeInputTest, TheExpandButtonAsksCanExpandFirst) {
  // fill runs before allowExpand is returned, so even this refused click may list the folder; the
  // accepted click must still end with one "inner".
  view->allowExpand = false;
  ui.ClickExpandButton(*view, folder);
  EXPECT_EQ(view->asked, (Strings{"folder"}));
  EXPECT_FALSE(folder->Expanded());

  view->allowExpand = true;
  ui.ClickExpandButton(*view, folder);
  EXPECT_TRUE(folder->Expanded());
  EXPECT_EQ(Children(folder), (Strings{"inner"}));
  ui.ClickExpandButton(*view, folder);  // and again collapses
  EXPECT_FALSE(folder->Expanded());
  EXPECT_EQ(view->Selected(), nullptr);  // the button does not select
}

TEST_F(TreeInputTest, ANodeWithoutChildrenHasNoButtonToClick) {
  EXPECT_THROW(ui.ClickExpandButton(*view, file), Exception);
}

TEST_F(TreeInputTest, AClickSelectsThroughOnChanging) {
  bool allow = false;
  // allow is captured by reference, so the same handler refuses the first click and accepts the
  // second.
  view->OnChanging = [&](TObject*, TTreeNode*, bool& ok) { ok = allow; };
  ui.Click(*view, file);
  EXPECT_EQ(view->Selected(), nullptr);
  allow = true;
  ui.Click(*view, file);
  EXPECT_EQ(view->Selected(), file);
  EXPECT_EQ(ui.FocusedWindow(), view->Handle());  // a click takes the focus
}

TEST_F(TreeInputTest, ADoubleClickToggles) {
  int clicks = 0;
  view->OnDblClick = [&](TObject*) { ++clicks; };
  ui.DoubleClick(*view, folder);
  EXPECT_TRUE(folder->Expanded());
  EXPECT_EQ(view->Selected(), folder);
  EXPECT_EQ(clicks, 1);
}

struct KeyCase {
  const char* name;
  WORD key;
  const char* start;
  const char* selected;
  bool folderExpanded;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TreeKeys : public TreeInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TreeKeys, MoveAndExpandAsTheWindowSystemsTree) {
  const KeyCase& c = GetParam();
  // Finds the start row by its text. "inner" does not exist yet, so the walk meets only root,
  // folder and file.
  for (TTreeNode* n = Nodes().GetFirstNode(); n; n = n->GetNext()) {
    if (n->Text() == c.start) view->SetSelected(n);
  }
  ui.PressKey(*view, c.key);
  EXPECT_EQ(view->Selected() ? view->Selected()->Text() : "", c.selected);
  EXPECT_EQ(folder->Expanded(), c.folderExpanded);
  if (c.folderExpanded) {
    // Holds for the star key too: the "inner" that fill adds has neither children nor a button, so
    // it is not asked.
    EXPECT_EQ(view->asked, (Strings{"folder"}));
  }
}

// The rows are root, folder, file. Left on the collapsed folder has nothing to close and so moves
// to root; End from root lands on file, as the folder's content is not showing.
INSTANTIATE_TEST_SUITE_P(
    Tree, TreeKeys,
    ::testing::Values(KeyCase{"PlusExpands", VK_ADD, "folder", "folder", true},
                      KeyCase{"RightExpands", VK_RIGHT, "folder", "folder", true},
                      KeyCase{"StarExpandsAll", VK_MULTIPLY, "folder", "folder", true},
                      KeyCase{"LeftGoesToTheParent", VK_LEFT, "folder", "root", false},
                      KeyCase{"DownGoesToTheNextRow", VK_DOWN, "folder", "file", false},
                      KeyCase{"UpGoesToThePreviousRow", VK_UP, "folder", "root", false},
                      KeyCase{"EndGoesToTheLastRow", VK_END, "root", "file", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TreeInputTest, AKeyHandlerSeesKeysFirstAndMayTakeThem) {
  Strings keys;
  view->SetSelected(folder);
  view->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
    // Logged before the key is cleared below, so the list holds VK_ADD and not 0.
    keys.push_back(std::to_string(key) + (shift.Contains(ssShift) ? "+shift" : ""));
    if (key == VK_F2) folder->EditText();
    // Zeroing the key, which comes by reference, takes it from the tree: the folder stays
    // collapsed.
    if (key == VK_ADD) key = 0;
  };
  ui.PressKey(*view, VK_ADD);
  EXPECT_FALSE(folder->Expanded());
  ui.PressKey(*view, VK_F2, {ssShift});
  EXPECT_EQ(ui.OpenEditor(*view), folder);
  EXPECT_EQ(keys, (Strings{std::to_string(VK_ADD), std::to_string(VK_F2) + "+shift"}));
}

// Records the context-menu requests that reach the control.
class TMenuTree : public TTestTree {
 public:
  using TTestTree::TTestTree;
  std::vector<TPoint> requests;

 protected:
  void WMContextMenu(TMessage& m) override {
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a keyboard request reads as -1 and not
    // 65535. The inherited handler is not called, so the request ends here.
    requests.push_back({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
  }
};

TEST(TreeContextMenu, RightClickAndKeysBecomeContextMenuRequests) {
  THeadless& ui = InstallHeadless();
  TForm form(nullptr);
  form.SetBounds(100, 50, 400, 300);
  auto* tree = new TMenuTree(&form);
  tree->SetParent(&form);
  tree->SetBounds(10, 20, 200, 200);
  // Declared after the form, so it is destroyed before the form and the tree it watches.
  TTreeModelChecker checker(*tree);
  TTreeNode* root = tree->Items()->Add(nullptr, "root");
  TTreeNode* child = tree->Items()->AddChild(root, "child");
  // The child must be a visible row before it can be right-clicked.
  root->Expand(false);
  tree->SetSelected(root);

  ui.RightClick(*tree, child);
  ui.PressShiftF10(*tree);
  ui.PressMenuKey(*tree);
  ui.PressKey(*tree, VK_F10);  // without Shift it is no request

  ASSERT_EQ(tree->requests.size(), 3u);
  const TRect r = child->DisplayRect(true);
  // The middle of the text across and of the row down. A point (30, 8) in the tree would be (140,
  // 78) on the screen.
  const TPoint mid{(r.Left + r.Right) / 2, r.Top + THeadless::RowHeight / 2};
  // In screen coordinates: the form's and the tree's offsets added.
  EXPECT_EQ(tree->requests[0], (TPoint{100 + 10 + mid.X, 50 + 20 + mid.Y}));
  EXPECT_EQ(tree->ScreenToClient(tree->requests[0]), mid);
  // Requests from the keyboard have no mouse position and carry (-1, -1) instead.
  EXPECT_EQ(tree->requests[1], (TPoint{-1, -1}));
  EXPECT_EQ(tree->requests[2], (TPoint{-1, -1}));
  EXPECT_EQ(tree->Selected(), root);  // RightClickSelect is off

  tree->SetRightClickSelect(true);
  ui.RightClick(*tree, child);
  EXPECT_EQ(tree->Selected(), child);
}

}  // namespace

// Type-ahead over the visible rows: each case types its text on a fresh
// tree, a "|" standing for a pause longer than the view's.
struct TypeAheadCase {
  const char* name;
  const char* typed;
  const char* selected;  // "" for none
};
void PrintTo(const TypeAheadCase& c, std::ostream* os) { *os << c.name; }

class TypeAhead : public TreeTest, public ::testing::WithParamInterface<TypeAheadCase> {
 protected:
  TypeAhead() {
    TTreeNode* top = Nodes().Add(nullptr, "Top");
    for (const char* text : {"Alpha", "beta", "Bravo", "Caf\xC3\xA9", "+plus"}) {
      Nodes().AddChild(top, text);
    }
    TTreeNode* closed = Nodes().AddChild(top, "closed");
    Nodes().AddChild(closed, "cobalt");  // not visible: its parent is collapsed
    // Opens only the top level. The rows are then Top, Alpha, beta, Bravo, the accented name,
    // +plus and closed, with nothing selected.
    top->Expand(false);
  }
  void TypeSteps(const std::string& typed) {
    std::string run;
    // The added "|" flushes the last run. "b|a" types "b", waits, types "a", waits; "|t+" begins
    // with an empty run and a pause.
    for (char c : typed + "|") {
      if (c != '|') {
        run += c;
        continue;
      }
      ui.Type(*view, run);
      run.clear();
      // One tick past the limit, so the next run starts a new search.
      ui.AdvanceTicks(TCustomTreeView::TypeAheadPauseMs + 1);
    }
  }
};

TEST_P(TypeAhead, SelectsTheNextVisibleNodeThatStartsWithWhatWasTyped) {
  TypeSteps(GetParam().typed);
  EXPECT_EQ(view->Selected() ? view->Selected()->Text() : "", GetParam().selected);
}

// "bb" goes from beta to Bravo, and a third "b" wraps back to beta. "ba" finds beta with its first
// letter, and no row fits "ba" better than beta, so it stays. "cob" stops at the accented name:
// "closed" does not fit "co", and cobalt is hidden. A lone "+" would select +plus if it were
// searched for.
INSTANTIATE_TEST_SUITE_P(
    Tree, TypeAhead,
    ::testing::Values(TypeAheadCase{"ALetterFindsTheFirstNodeItStarts", "b", "beta"},
                      TypeAheadCase{"CaseIsIgnored", "BR", "Bravo"},
                      TypeAheadCase{"MoreLettersNarrowTheSearch", "bra", "Bravo"},
                      TypeAheadCase{"TheSameLetterAgainMovesOn", "bb", "Bravo"},
                      TypeAheadCase{"AndWrapsAround", "bbb", "beta"},
                      TypeAheadCase{"APauseStartsAfresh", "b|a", "Alpha"},
                      TypeAheadCase{"WithoutAPauseTheyAreOneSearch", "ba", "beta"},
                      TypeAheadCase{"ANewSearchStartsBelowTheSelection", "b|b", "Bravo"},
                      TypeAheadCase{"WideCharactersFoldToo", "CAF\xC3\x89", "Caf\xC3\xA9"},
                      TypeAheadCase{"CollapsedChildrenAreNotSearched", "cob", "Caf\xC3\xA9"},
                      TypeAheadCase{"NothingMatchingSelectsNothing", "zz", ""},
                      TypeAheadCase{"PlusExpandsAndDoesNotSearch", "+", ""},
                      TypeAheadCase{"ButTypedInsideANameItCounts", "|t+", "Top"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TreeInputTest, TypeAheadAsksOnChangingAndLetterKeysReachIt) {
  bool allow = false;
  view->OnChanging = [&](TObject*, TTreeNode*, bool& ok) { ok = allow; };
  ui.PressKey(*view, 'F');
  EXPECT_EQ(view->Selected(), nullptr);
  allow = true;
  ui.AdvanceTicks(TCustomTreeView::TypeAheadPauseMs + 1);
  ui.PressKey(*view, 'F');
  ui.PressKey(*view, 'I');
  EXPECT_EQ(view->Selected(), file);
}
