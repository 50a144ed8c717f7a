// The view mirrors the node model: every kind of change, row by row
// outside brackets and once per bracket inside them, checked by Qt's own
// model tester and against the model.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <vector>

#include "qt_fixture.h"

namespace {

// Qt's model tester listens to the model during each of these tests and reports broken rules as Qt
// warnings. The warnings are gathered and turned into test failures at the end.
class MirrorTest : public QtTreeTest {
 protected:
  MirrorTest()
      : tester(Tree().model(), QAbstractItemModelTester::FailureReportingMode::Warning) {}
  // A destructor's body runs before the members are destroyed, so the tester and the collected
  // messages are still there to be read.
  ~MirrorTest() override { ExpectNoWarnings(); }

  void ExpectNoWarnings() {
    for (const std::string& m : warnings.Messages()) ADD_FAILURE() << m;
  }

  // Members are constructed in this order and destroyed in reverse, so the collector exists before
  // the tester starts checking in its constructor and outlives it. Swapping the two would lose the
  // tester's first messages.
  TQtWarnings warnings;
  QAbstractItemModelTester tester;
};

TEST_F(MirrorTest, ChangesOutsideBracketsReachTheViewRowByRow) {
  QSignalSpy inserted(Tree().model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(Tree().model(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy resets(Tree().model(), &QAbstractItemModel::modelReset);
  TTreeNode* a = Nodes().AddChild(nullptr, "a");
  TTreeNode* b = Nodes().AddChild(nullptr, "b");
  Nodes().AddChild(a, "a1");
  TTreeNode* a2 = Nodes().AddChild(a, "a2");
  Nodes().AddChildFirst(a, "a0");
  // Insert puts the new node in front of b, so the roots end up as a, between, b; under a the
  // order is a0, a1, a2 until a2 is deleted.
  Nodes().Insert(b, "between");
  a->Expand(false);
  ExpectMirrored();
  a2->Delete();
  b->SetText("B");
  view->SetSelected(b);
  ExpectMirrored();
  // Six rows went in one by one: a, b, a1, a2, a0 and between. The deletion of a2 is the one
  // removal, and neither the new text nor the selection may add to these counts or cause a reset.
  EXPECT_EQ(inserted.count(), 6);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(resets.count(), 0);
}

TEST_F(MirrorTest, SortKeepsExpansionAndSelectionWithTheirNodes) {
  TTreeNode* top = Nodes().AddChild(nullptr, "top");
  for (const char* t : {"d", "b", "a", "c"}) Nodes().AddChild(top, t);
  top->Expand(false);
  // Before the sort d is the first child and after it the last, so its row moves from 0 to 3 while
  // it is expanded, selected and has a child of its own.
  TTreeNode* d = top->GetFirstChild();
  Nodes().AddChild(d, "d1");
  d->Expand(false);
  view->SetSelected(d);
  QSignalSpy layouts(Tree().model(), &QAbstractItemModel::layoutChanged);
  top->AlphaSort();
  // A sort is told as a layout change, which lets Qt's persistent indexes, and with them expansion
  // and the current row, follow their nodes; removing and inserting rows would lose both.
  EXPECT_EQ(layouts.count(), 1);
  ASSERT_EQ(top->GetLastChild(), d);
  ExpectMirrored();
  EXPECT_TRUE(Tree().isExpanded(IndexOf(d)));
  EXPECT_EQ(Tree().currentIndex(), IndexOf(d));
}

TEST_F(MirrorTest, ABracketResetsOnceAndGivesBackTheViewState) {
  TTreeNode* a = Nodes().AddChild(nullptr, "a");
  TTreeNode* b = Nodes().AddChild(nullptr, "b");
  for (int i = 0; i < 5; ++i) Nodes().AddChild(a, "a" + std::to_string(i));
  a->Expand(false);
  view->SetSelected(a->Item(2));
  QSignalSpy resets(Tree().model(), &QAbstractItemModel::modelReset);
  QSignalSpy inserted(Tree().model(), &QAbstractItemModel::rowsInserted);
  Nodes().BeginUpdate();
  Nodes().BeginUpdate();  // nested brackets count as one
  for (int i = 0; i < 20; ++i) Nodes().AddChild(b, "b" + std::to_string(i));
  Nodes().EndUpdate();
  // The inner EndUpdate has run but the outer bracket is still open, so these changes must stay
  // untold as well.
  a->Item(0)->Delete();
  b->Expand(false);
  b->AlphaSort();
  EXPECT_EQ(resets.count(), 0) << "told before the outermost EndUpdate";
  Nodes().EndUpdate();
  EXPECT_EQ(resets.count(), 1);
  // The twenty rows added under b are covered by the single reset; telling them again as
  // insertions would give the view the same rows twice.
  EXPECT_EQ(inserted.count(), 0);
  ExpectMirrored();
  // The selected a2 stood at position 2; with a0 deleted it stands at 1, and the view's current
  // row must have followed it through the reset.
  EXPECT_EQ(Tree().currentIndex(), IndexOf(a->Item(1)));
}

TEST_F(MirrorTest, ClearAndDeleteChildrenInsideAndOutsideBrackets) {
  TTreeNode* a = Nodes().AddChild(nullptr, "a");
  for (int i = 0; i < 5; ++i) Nodes().AddChild(a, "a" + std::to_string(i));
  a->Expand(false);
  view->SetSelected(a->Item(4));
  a->DeleteChildren();
  ExpectMirrored();
  // The selected a4 goes together with all its siblings, so the selection falls back to their
  // parent.
  EXPECT_EQ(view->Selected(), a);
  Nodes().AddChild(a, "again");
  Nodes().Clear();
  ExpectMirrored();
  EXPECT_FALSE(Tree().currentIndex().isValid());
}

// Children from many places at once: the view reads the model again and
// keeps what the user sees of the nodes that stay.
TEST_F(MirrorTest, ManyChildrenDeletedAtOnceInsideAndOutsideBrackets) {
  TTreeNode* a = Nodes().AddChild(nullptr, "a");
  for (int i = 0; i < 30; ++i) Nodes().AddChild(a, "a" + std::to_string(i));
  for (int i : {3, 12}) Nodes().AddChild(a->Item(i), "inner");
  a->Expand(false);
  a->Item(3)->Expand(false);
  a->Item(12)->Expand(false);
  view->SetSelected(a->Item(10));
  ExpectMirrored();
  // Takes positions 1, 4, 7 and so on, and gathers the pointers before anything is deleted,
  // because each deletion would shift the positions after it. The first round takes ten of the
  // thirty: a1, a4, a7, a10 up to a28, so a3 and a12 stay.
  const auto everyThird = [a] {
    std::vector<TTreeNode*> going;
    for (int i = 1; i < a->Count(); i += 3) going.push_back(a->Item(i));
    return going;
  };
  QSignalSpy resets(Tree().model(), &QAbstractItemModel::modelReset);
  // Held by pointer because its position changes: a12 moves from 12 to 8 in the first round, where
  // the second round misses it again.
  TTreeNode* staying = a->Item(12);  // a12, expanded, after the selection's a10
  a->DeleteChildren(everyThird());
  EXPECT_EQ(resets.count(), 1);
  ExpectMirrored();
  // The nodes that stay are a0, a2, a3, a5, a6, a8, a9, a11, which puts a11 at position 7.
  EXPECT_EQ(view->Selected(), a->Item(7)) << "a11, the next that stays";
  EXPECT_TRUE(Tree().isExpanded(IndexOf(staying)));
  EXPECT_TRUE(Tree().isExpanded(IndexOf(a)));

  Nodes().BeginUpdate();
  // Twenty children are left, and positions 1, 4, 7 up to 19 go. Position 7 is the selected a11,
  // so this round also deletes the selection, now inside a bracket.
  a->DeleteChildren(everyThird());
  Nodes().AddChild(a, "added");
  EXPECT_EQ(resets.count(), 1) << "told before the EndUpdate";
  Nodes().EndUpdate();
  EXPECT_EQ(resets.count(), 2);
  ExpectMirrored();
  EXPECT_TRUE(Tree().isExpanded(IndexOf(staying)));
}

TEST_F(MirrorTest, DataChangesInABracketAreToldOncePerParentAndUnchangedValuesNever) {
  TTreeNode* a = Nodes().AddChild(nullptr, "a");
  for (int i = 0; i < 50; ++i) Nodes().AddChild(a, "n" + std::to_string(i));
  a->Expand(false);
  // Lets the view finish with the fifty insertions before the spy starts counting.
  Settle();
  QSignalSpy changed(Tree().model(), &QAbstractItemModel::dataChanged);
  Nodes().BeginUpdate();
  for (int i = 0; i < 50; ++i) a->Item(i)->SetText("m" + std::to_string(i));
  Nodes().EndUpdate();
  // Fifty new texts under one parent make one dataChanged signal, not fifty.
  EXPECT_EQ(changed.count(), 1);
  changed.clear();
  Nodes().BeginUpdate();
  // The same texts as in the first bracket, so there is nothing to tell; the same holds for
  // setting a's own text outside a bracket.
  for (int i = 0; i < 50; ++i) a->Item(i)->SetText("m" + std::to_string(i));
  Nodes().EndUpdate();
  a->SetText("a");
  EXPECT_EQ(changed.count(), 0);
  ExpectMirrored();
}

TEST_F(MirrorTest, GeometryInsideABracketIsCurrent) {
  Nodes().AddChild(nullptr, "first");
  Settle();
  Nodes().BeginUpdate();
  TTreeNode* added = Nodes().AddChild(nullptr, "added");
  // A question about a node the bracket made is answered from the view.
  const TRect r = added->DisplayRect(false);
  EXPECT_GT(r.Height(), 0);
  EXPECT_EQ(view->GetNodeAt(LabelPoint(added).x(), LabelPoint(added).y()), added);
  // A change after the question: answering early must not make the bracket forget what is still to
  // come before its end.
  Nodes().AddChild(nullptr, "more");
  Nodes().EndUpdate();
  ExpectMirrored();
}

// The column is as wide as the widest label near the view and at least as
// wide as the view, after every kind of change that alters the labels or
// which rows there are: the width must never be a stale one.
TEST_F(MirrorTest, TheColumnFitsTheLabelsAfterEveryChange) {
  const std::string wide(120, 'w');
  TTreeNode* top = Nodes().AddChild(nullptr, "top");
  TTreeNode* child = Nodes().AddChild(top, "child");
  Nodes().AddChild(nullptr, "other");
  TTreeNode* added = nullptr;
  Settle();
  // What the column's width is compared with: the view's own width, more than that, or also more
  // than the step before.
  enum TWidth { kView, kWider, kWiderStill };  // after the change
  struct TStep {
    const char* what;
    std::function<void()> change;
    TWidth width;
  };
  // The steps build on each other and must keep their order: the child gets its long label while
  // it is hidden, which leaves the width alone until the expansion shows it, and the row that one
  // step adds is deleted by the next.
  const TStep steps[] = {
      {"a long label", [&] { top->SetText(wide); }, kWider},
      {"a short label again", [&] { top->SetText("top"); }, kView},
      {"a long label in a bracket", [&] {
         Nodes().BeginUpdate();
         top->SetText(wide);
         Nodes().EndUpdate();
       }, kWider},
      {"a short label in a bracket", [&] {
         Nodes().BeginUpdate();
         top->SetText("top");
         Nodes().EndUpdate();
       }, kView},
      {"a collapsed long child", [&] { child->SetText(wide); }, kView},
      {"its expansion", [&] { top->Expand(false); }, kWider},
      {"its collapse", [&] { top->Collapse(false); }, kView},
      {"a long row added", [&] { added = Nodes().AddChild(nullptr, wide); }, kWider},
      {"its removal in a bracket", [&] {
         Nodes().BeginUpdate();
         added->Delete();
         Nodes().EndUpdate();
       }, kView},
      {"a long label once more", [&] { top->SetText(wide); }, kWider},
      {"a bigger font", [&] {
         QFont font = Tree().font();
         // A font sized in pixels reports a point size of -1, so the size that is really in use is
         // the one doubled.
         if (font.pointSize() > 0) {
           font.setPointSize(font.pointSize() * 2);
         } else {
           font.setPixelSize(font.pixelSize() * 2);
         }
         Tree().setFont(font);
       }, kWiderStill},
  };
  // The view's own measure, public on the base class.
  const QAbstractItemView& measure = Tree();
  int before = 0;
  for (const TStep& step : steps) {
    step.change();
    Settle();
    const int width = Tree().header()->sectionSize(0);
    // With a viewport of 300 pixels, a widest label of 900 gives 900 and one of 40 gives 300.
    EXPECT_EQ(width, std::max(Viewport().width(), measure.sizeHintForColumn(0))) << step.what;
    if (step.width == kView) {
      EXPECT_EQ(width, Viewport().width()) << step.what;
    } else {
      EXPECT_GT(width, Viewport().width()) << step.what;
    }
    if (step.width == kWiderStill) {
      EXPECT_GT(width, before) << step.what;
    }
    // Kept for the font step, which follows the long label and must come out wider than the same
    // label did in the smaller font.
    before = width;
  }
}

TEST_F(QtTreeTest, ANewWindowShowsTheModelAsItStands) {
  TTreeNode* a = Nodes().AddChild(nullptr, "a");
  TTreeNode* a1 = Nodes().AddChild(a, "a1");
  Nodes().AddChild(a1, "a11");
  // True expands the whole subtree, so a1 is open as well when the window goes away.
  a->Expand(true);
  view->SetSelected(a1);
  // From here changes have no window to go to: b is added without one, the new window is made in
  // the middle of the bracket, and c comes after it. The new view must pick up b from the model
  // and c from the bracket's end, giving the three roots a, b and c.
  view->DestroyHandle();
  Nodes().BeginUpdate();
  Nodes().AddChild(nullptr, "b");
  view->HandleNeeded();  // made inside a bracket
  Nodes().AddChild(nullptr, "c");
  Nodes().EndUpdate();
  ExpectMirrored();
  EXPECT_TRUE(Tree().isVisible());
  EXPECT_EQ(Tree().model()->rowCount(), 3);
}

TEST_F(QtTreeTest, HundredThousandChildrenInOneBracket) {
  checker.reset();  // it walks the whole tree on every check
  TTreeNode* big = Nodes().AddChild(nullptr, "big");
  big->SetHasChildren(true);
  // The node is expanded while it merely claims to have children, so the hundred thousand rows
  // arrive under a parent that is already open.
  big->Expand(false);
  Nodes().BeginUpdate();
  TTreeNode* last = nullptr;
  for (int i = 0; i < 100000; ++i) last = Nodes().AddChild(big, "item " + std::to_string(i));
  Nodes().EndUpdate();
  EXPECT_EQ(Tree().model()->rowCount(IndexOf(big)), 100000);
  view->SetSelected(last);
  Settle();
  EXPECT_GT(last->DisplayRect(true).Height(), 0);
  EXPECT_EQ(Tree().currentIndex(), IndexOf(last));
  Nodes().BeginUpdate();
  for (int i = 0; i < 100000; ++i) big->Item(i)->SetText("renamed " + std::to_string(i));
  Nodes().EndUpdate();
  Settle();
  // The counter runs from 0, so the last of the hundred thousand is 99999; reading it through Qt's
  // model shows that the renaming reached the view.
  EXPECT_EQ(Tree().model()->data(IndexOf(last)).toString().toStdString(), "renamed 99999");
}

}  // namespace
