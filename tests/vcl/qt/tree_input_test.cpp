// Clicks and keys on the Qt tree reach the model as messages: expansion
// always asks CanExpand, selection asks OnChanging, context-menu requests
// come as the window system makes them.
#include <QTest>

#include "qt_fixture.h"

namespace {

// The roots are folder with a real child, lazy with a button but no child, and other with neither.
// The members are public because the free input functions below reach them through a reference.
class InputTest : public QtTreeTest {
 public:
  InputTest() {
    folder = Nodes().AddChild(nullptr, "folder");
    Nodes().AddChild(folder, "child");
    lazy = Nodes().AddChild(nullptr, "lazy");
    lazy->SetHasChildren(true);
    other = Nodes().AddChild(nullptr, "other");
    Settle();
  }

  TTreeNode* folder;
  TTreeNode* lazy;
  TTreeNode* other;
};

// One way for the user to expand a node: act performs it on the given node, and name becomes the
// last part of the test's name through CaseName.
struct ExpandInput {
  const char* name;
  std::function<void(InputTest&, TTreeNode*)> act;
};

class ExpandInputTest : public InputTest, public ::testing::WithParamInterface<ExpandInput> {};

TEST_P(ExpandInputTest, AsksCanExpandAndARefusalKeepsTheNodeCollapsed) {
  // The refusal comes first because it leaves the node collapsed, so the allowed round starts from
  // the same state. In the other order the second gesture would meet an expanded node.
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow ? "allowed" : "refused");
    view->asked.clear();
    view->allowExpand = allow;
    GetParam().act(*this, folder);
    Settle();
    // Exactly one question per gesture: a second entry would mean that both Qt's own handling and
    // the model had acted on the same input.
    EXPECT_EQ(view->asked, std::vector<std::string>{"folder"});
    EXPECT_EQ(folder->Expanded(), allow);
    EXPECT_EQ(Tree().isExpanded(IndexOf(folder)), allow);
  }
}

// Keys act on the tree's current row, so the key functions select their node first and let the
// view settle before pressing.
void Select(InputTest& t, TTreeNode* node) {
  t.view->SetSelected(node);
  t.Settle();
}
void ClickButton(InputTest& t, TTreeNode* n) {
  QTest::mouseClick(&t.Viewport(), Qt::LeftButton, {}, t.ButtonPoint(n));
}
void DoubleClickLabel(InputTest& t, TTreeNode* n) {
  QTest::mouseDClick(&t.Viewport(), Qt::LeftButton, {}, t.LabelPoint(n));
}
void PressRight(InputTest& t, TTreeNode* n) {
  Select(t, n);
  QTest::keyClick(&t.Tree(), Qt::Key_Right);
}
void PressPlus(InputTest& t, TTreeNode* n) {
  Select(t, n);
  QTest::keyClick(&t.Tree(), Qt::Key_Plus);
}
void PressKeypadPlus(InputTest& t, TTreeNode* n) {
  Select(t, n);
  QTest::keyClick(&t.Tree(), Qt::Key_Plus, Qt::KeypadModifier);
}
// GoogleTest accepts just letters, digits and underscores in these names, and they must be unique
// within the suite.
std::string CaseName(const ::testing::TestParamInfo<ExpandInput>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExpandInputTest,
                         ::testing::Values(ExpandInput{"BranchClick", ClickButton},
                                           ExpandInput{"DoubleClick", DoubleClickLabel},
                                           ExpandInput{"Right", PressRight},
                                           ExpandInput{"Plus", PressPlus},
                                           ExpandInput{"KeypadPlus", PressKeypadPlus}),
                         CaseName);

TEST_F(InputTest, AsteriskExpandsTheSubtreeThroughCanExpand) {
  Select(*this, folder);
  QTest::keyClick(&Tree(), Qt::Key_Asterisk);
  // One question for the whole key press; lazy has a button too but lies outside folder's subtree,
  // so it is not asked.
  EXPECT_EQ(view->asked, std::vector<std::string>{"folder"});  // "child" has no button
  EXPECT_TRUE(Tree().isExpanded(IndexOf(folder)));
}

TEST_F(InputTest, ANodeWithOnlyAButtonExpandsAndCollapsesThroughTheModel) {
  QTest::mouseClick(&Viewport(), Qt::LeftButton, {}, ButtonPoint(lazy));
  // The claim to have children is enough for the button to expand the node, although there is no
  // child to show.
  EXPECT_EQ(view->asked, std::vector<std::string>{"lazy"});
  EXPECT_TRUE(lazy->Expanded());
  bool collapsing = false;
  // Refusing the collapse must leave both sides expanded: the model's flag and Qt's own expansion
  // state.
  view->OnCollapsing = [&](TObject*, TTreeNode*, bool& allow) {
    collapsing = true;
    allow = false;
  };
  QTest::mouseClick(&Viewport(), Qt::LeftButton, {}, ButtonPoint(lazy));
  EXPECT_TRUE(collapsing);
  EXPECT_TRUE(lazy->Expanded());
  EXPECT_TRUE(Tree().isExpanded(IndexOf(lazy)));
  // The handler would go on refusing, so it has to go before the Left key can collapse the node.
  view->OnCollapsing = nullptr;
  QTest::keyClick(&Tree(), Qt::Key_Left);
  // Left works on the current row, so lazy is selected before the key press that the last two
  // checks rely on.
  Select(*this, lazy);
  QTest::keyClick(&Tree(), Qt::Key_Left);
  EXPECT_FALSE(lazy->Expanded());
  EXPECT_FALSE(Tree().isExpanded(IndexOf(lazy)));
}

TEST_F(InputTest, SelectionGoesBothWays) {
  std::vector<std::string> changing, changed;
  bool refuse = false;
  // Both flags and lists are captured by reference, so flipping refuse below changes the answer
  // from the next input on. The handlers take a null node as an empty name.
  view->OnChanging = [&](TObject*, TTreeNode* n, bool& allow) {
    changing.push_back(n ? n->Text() : "");
    allow = !refuse;
  };
  view->OnChange = [&](TObject*, TTreeNode* n) { changed.push_back(n ? n->Text() : ""); };
  QTest::mouseClick(&Viewport(), Qt::LeftButton, {}, LabelPoint(other));
  EXPECT_EQ(view->Selected(), other);
  EXPECT_EQ(Tree().currentIndex(), IndexOf(other));
  refuse = true;
  QTest::mouseClick(&Viewport(), Qt::LeftButton, {}, LabelPoint(folder));
  QTest::keyClick(&Tree(), Qt::Key_Up);
  QTest::keyClick(&Tree(), Qt::Key_PageUp);  // Qt moves its current row itself
  Settle();
  // After three refused moves Qt's current row must be back on the model's selection, even where
  // Qt had moved it before the model could answer.
  EXPECT_EQ(view->Selected(), other);
  EXPECT_EQ(Tree().currentIndex(), IndexOf(other));
  refuse = false;
  QTest::keyClick(&Tree(), Qt::Key_PageUp);
  EXPECT_EQ(view->Selected(), folder);
  view->SetSelected(lazy);
  EXPECT_EQ(Tree().currentIndex(), IndexOf(lazy));
  EXPECT_TRUE(Tree().selectionModel()->isSelected(IndexOf(lazy)));
  // The rows are folder, lazy, other. The click asks for other; then the refused click asks for
  // folder, Up from other asks for lazy and PageUp asks for folder. With refusal off, PageUp asks
  // for folder again and SetSelected asks for lazy. That makes six questions, but OnChange hears
  // of the three accepted ones.
  EXPECT_EQ(changing, (std::vector<std::string>{"other", "folder", "lazy", "folder", "folder",
                                                "lazy"}));
  EXPECT_EQ(changed, (std::vector<std::string>{"other", "folder", "lazy"}));
}

TEST_F(InputTest, ContextMenuRequestsFromTheMouseAndTheKeyboard) {
  const QPoint p = LabelPoint(other);
  QTest::mouseClick(&Viewport(), Qt::RightButton, {}, p);
  // The click is sent in viewport coordinates, but the request carries screen coordinates, so the
  // expected point is mapped first.
  const QPoint screen = Viewport().mapToGlobal(p);
  ASSERT_EQ(view->menus.size(), 1u);
  EXPECT_EQ(view->menus[0], (TPoint{screen.x(), screen.y()}));
  QTest::keyClick(&Tree(), Qt::Key_F10, Qt::ShiftModifier);
  QTest::keyClick(&Tree(), Qt::Key_Menu);
  QTest::keyClick(&Tree(), Qt::Key_F10);  // without Shift it is no request
  // One request from the mouse plus one each from Shift+F10 and the Menu key; plain F10 adds none.
  // The keyboard requests have no mouse position and carry (-1, -1) instead.
  ASSERT_EQ(view->menus.size(), 3u);
  EXPECT_EQ(view->menus[1], (TPoint{-1, -1}));
  EXPECT_EQ(view->menus[2], (TPoint{-1, -1}));
}

TEST_F(InputTest, HitTestAndNodeRectAnswerFromTheView) {
  const QModelIndex index = IndexOf(other);
  const QRect row = Tree().visualRect(index);
  // With false the rectangle is the full row across the viewport, with true just the label's part
  // of it; the checks below hold both against Qt's own row.
  const TRect full = other->DisplayRect(false);
  const TRect label = other->DisplayRect(true);
  EXPECT_EQ(full.Top, row.top());
  EXPECT_EQ(full.Height(), row.height());
  EXPECT_EQ(full.Width(), Viewport().width());
  EXPECT_GE(label.Left, row.left());
  EXPECT_LT(label.Right, Viewport().width());
  EXPECT_EQ(view->GetHitTestInfoAt(LabelPoint(other).x(), LabelPoint(other).y()).Part, htOnLabel);
  // Five pixels past the label's end but still inside the row's height, so the hit belongs to the
  // row's empty right part.
  EXPECT_EQ(view->GetHitTestInfoAt(label.Right + 5, label.Top + 1).Part, htOnRight);
  const QPoint b = ButtonPoint(folder);
  EXPECT_EQ(view->GetHitTestInfoAt(b.x(), b.y()).Part, htOnButton);
  // The same x as the button but 2 pixels above the viewport's bottom, below the last of the three
  // rows, so there is no node to find.
  EXPECT_EQ(view->GetHitTestInfoAt(b.x(), Viewport().height() - 2).Node, nullptr);
  EXPECT_EQ(Tree().indexAt(LabelPoint(folder)), IndexOf(folder));
  folder->Expand(false);
  // An expanded child's label starts further right than its parent's because of the indentation.
  EXPECT_GT(folder->GetFirstChild()->DisplayRect(true).Left, folder->DisplayRect(true).Left);
  folder->Collapse(false);
  // A child under a collapsed parent has no place on the screen, and its rectangle is the empty
  // one.
  EXPECT_EQ(folder->GetFirstChild()->DisplayRect(true), TRect{});
}

TEST_F(InputTest, HideSelectionDecidesHowTheSelectionLooksWithoutTheFocus) {
  const QPalette& p = Tree().palette();
  view->SetHideSelection(true);
  // With HideSelection the unfocused highlight takes the background's colour, so the selected row
  // blends in; without it the row keeps the colour it has with the focus.
  EXPECT_EQ(Tree().palette().color(QPalette::Inactive, QPalette::Highlight),
            p.color(QPalette::Inactive, QPalette::Base));
  view->SetHideSelection(false);
  EXPECT_EQ(Tree().palette().color(QPalette::Inactive, QPalette::Highlight),
            Tree().palette().color(QPalette::Active, QPalette::Highlight));
}

}  // namespace
