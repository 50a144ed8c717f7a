// Dragging controls on the headless back end: a drag starts past the
// threshold, raises the VCL's events in the VCL's order with client
// points, shows the drag cursor, drops only on a target that accepts, and
// ends cleanly when cancelled or when its source goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/ext_ctrls.h"
#include "vcl/forms.h"
#include "vcl/headless.h"
#include "vcl/tree_view.h"

namespace {

// Any state other than enter and move reads as "leave".
const char* StateName(TDragState s) {
  return s == dsDragEnter ? "enter" : s == dsDragMove ? "move" : "leave";
}

// Builds a form with three panels of 100 by 100 side by side: source at 0, left at 100, right at
// 200. The handlers write each event to log, so a test can compare the whole sequence. Members are
// public so that the case functions in the tests can reach them.
class DragTest : public ::testing::Test {
 public:
  DragTest() : ui(InstallHeadless()) {
    ui.Reset();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 400, 300);
    source = Panel("source", 0, 0);
    left = Panel("left", 100, 0);
    right = Panel("right", 200, 0);
    source->SetDragMode(dmAutomatic);
    // Leaves the drag object unset, so the targets are handed the source panel itself.
    source->OnStartDrag = [this](TObject*, TDragObject*&) { log.push_back("start"); };
    source->OnEndDrag = [this](TObject*, TObject* target, int x, int y) {
      log.push_back("end " + Name(target) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    for (TPanel* target : {left, right}) {
      target->OnDragOver = [this, target](TObject*, TObject* src, int x, int y, TDragState state,
                                          bool& accept) {
        // The text is built before refuse is applied, so " accepted" tells what the handler was
        // given, not what it answered.
        log.push_back(target->Name() + " " + StateName(state) + " " + std::to_string(x) + "," +
                      std::to_string(y) + " from " + Name(src) + (accept ? " accepted" : ""));
        if (refuse) accept = false;
      };
      target->OnDragDrop = [this, target](TObject*, TObject* src, int x, int y) {
        log.push_back(target->Name() + " drop " + std::to_string(x) + "," + std::to_string(y) +
                      " from " + Name(src));
      };
    }
    form->Show();
  }

  TPanel* Panel(const char* name, int x, int y) {
    auto* p = new TPanel(form.get());
    p->SetName(name);
    p->SetParent(form.get());
    p->SetBounds(x, y, 100, 100);
    return p;
  }
  // The cast yields null both for a null object and for one that is no component, so either is
  // logged as "nil".
  static std::string Name(TObject* o) {
    auto* c = dynamic_cast<TComponent*>(o);
    return c ? c->Name() : "nil";
  }
  // Mouse messages in the source's client coordinates, as a window system
  // sends them to the control the button went down on.
  void Press(int x, int y) { source->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
  // Coordinates may lie outside the source, since the messages still go to it: Move(230, 40) is a
  // point over right, at its (30, 40).
  void Move(int x, int y) { source->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
  void Release(int x, int y) { source->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

  THeadless& ui;
  std::unique_ptr<TForm> form;
  TPanel* source = nullptr;
  TPanel* left = nullptr;
  TPanel* right = nullptr;
  std::vector<std::string> log;
  bool refuse = false;
};

TEST_F(DragTest, ADragStartsPastTheThresholdAndDropsOnTheTargetThatAccepts) {
  int clicks = 0;
  source->OnClick = [&](TObject*) { ++clicks; };
  Press(10, 10);
  Move(13, 12);  // within the distance: still a click
  EXPECT_FALSE(source->Dragging());
  // Uses the back end's own distance, measured from the press at x = 10, so the test holds
  // whatever that distance is.
  Move(10 + ui.DragDistance(), 10);
  EXPECT_TRUE(source->Dragging());
  Move(120, 10);  // over left, at its (20, 10)
  Move(130, 15);
  Move(230, 40);  // over right
  // The release first counts as a move to right's (40, 50), then leaves the target, and only then
  // drops; the end event comes last. Leaving left earlier reported (30, 15), the last point inside
  // it, not the point over right.
  Release(240, 50);
  EXPECT_FALSE(source->Dragging());
  EXPECT_EQ(clicks, 0) << "a drag is no click";
  EXPECT_EQ(log, (std::vector<std::string>{
                     "start",
                     "left enter 20,10 from source accepted",
                     "left move 30,15 from source accepted",
                     "left leave 30,15 from source accepted",
                     "right enter 30,40 from source accepted",
                     "right move 40,50 from source accepted",
                     "right leave 40,50 from source accepted",
                     "right drop 40,50 from source",
                     "end right 40,50",
                 }));
}

TEST_F(DragTest, WhatEndsADragWithoutADrop) {
  // Each finish takes over once a drag has begun, and must end it without a drop.
  struct Case {
    const char* name;
    std::function<void(DragTest&)> finish;
  };
  const Case cases[] = {
      {"the target refuses", [](DragTest& t) { t.refuse = true; t.Move(150, 20); t.Release(150, 20); }},
      {"released over a control without a handler",
       [](DragTest& t) { t.Move(50, 50); t.Release(50, 50); }},
      {"released outside the form", [](DragTest& t) { t.Move(-300, 20); t.Release(-300, 20); }},
      {"Escape", [](DragTest& t) {
         t.Move(150, 20);
         t.source->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one form, so the log and the refusal set by the first case must not carry
    // over.
    log.clear();
    refuse = false;
    Press(10, 10);
    // 30 pixels from the press starts the drag while still over the source, so no target has been
    // entered yet.
    Move(40, 10);
    c.finish(*this);
    EXPECT_FALSE(source->Dragging());
    ASSERT_FALSE(log.empty());
    // An end without a drop reports no target and the point 0,0, whatever the last mouse position
    // was.
    EXPECT_EQ(log.back(), "end nil 0,0");
    for (const std::string& line : log) EXPECT_EQ(line.find("drop"), std::string::npos) << line;
  }
}

TEST_F(DragTest, TheDragCursorShowsOverATargetThatAcceptsAndNoDropElsewhere) {
  source->SetDragCursor(crMultiDrag);
  Press(10, 10);
  Move(50, 10);
  EXPECT_EQ(ui.Cursors().back(), crNoDrop) << "over the source, which has no handler";
  Move(150, 10);
  EXPECT_EQ(ui.Cursors().back(), crMultiDrag);
  // The pointer stays over left, so the cursor changes only because the target is asked again on
  // each move.
  refuse = true;
  Move(160, 10);
  EXPECT_EQ(ui.Cursors().back(), crNoDrop);
  Release(160, 10);
  EXPECT_EQ(ui.Cursors().back(), Screen->Cursor()) << "the screen's cursor comes back";
}

TEST_F(DragTest, ManualModeDesignModeAndOtherButtonsStartNothing) {
  // Three attempts with the same 70-pixel move, more than twice what starts a drag in the other
  // tests. Each changes one condition, and automatic mode and normal running are restored in
  // between so that the causes do not mix.
  source->SetDragMode(dmManual);
  Press(10, 10);
  Move(80, 10);
  Release(80, 10);
  source->SetDragMode(dmAutomatic);
  source->SetDesigning(true);
  Press(10, 10);
  Move(80, 10);
  Release(80, 10);
  source->SetDesigning(false);
  source->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  source->Perform(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(80, 10));
  // An empty log shows that not even OnStartDrag was raised.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(source->Dragging());
}

TEST_F(DragTest, AnOnStartDragObjectIsTheSourceTheTargetsSee) {
  struct TNamedDrag : TDragObject {};
  // Lives on the stack, so it must outlast the drag, and the control must not delete it. The
  // release below ends the drag before it goes.
  TNamedDrag own;
  source->OnStartDrag = [&](TObject*, TDragObject*& object) { object = &own; };
  TObject* seen = nullptr;
  left->OnDragOver = [&](TObject*, TObject* src, int, int, TDragState, bool&) { seen = src; };
  Press(10, 10);
  Move(150, 10);
  EXPECT_EQ(seen, &own);
  Release(150, 10);
}

TEST_F(DragTest, ATargetOrSourceThatGoesMidDragEndsNothingElse) {
  Press(10, 10);
  Move(150, 10);
  // left is the current target here. The next move must enter right without sending a leave to the
  // deleted panel.
  delete left;
  Move(250, 10);
  EXPECT_EQ(log.back(), "right enter 50,10 from source accepted");
  // Deleting the source in mid drag must end the drag, which shows in the screen's cursor coming
  // back.
  delete source;
  source = nullptr;
  EXPECT_EQ(ui.Cursors().back(), Screen->Cursor());
}

TEST(TreeDrag, AnAutomaticDragStartsOnANodeOnlyAndTheNodeIsSelected) {
  THeadless& ui = InstallHeadless();
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 300);
  auto* tree = new TCustomTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(0, 0, 300, 300);
  tree->SetDragMode(dmAutomatic);
  TTreeNode* a = tree->Items()->Add(nullptr, "alpha");
  tree->Items()->Add(nullptr, "beta");
  form.Show();
  int starts = 0;
  tree->OnStartDrag = [&](TObject*, TDragObject*&) { ++starts; };

  // Aims just inside the label, two pixels from its left edge and halfway down, so the press hits
  // the node whatever the row height is.
  const TRect label = a->DisplayRect(true);
  const int x = label.Left + 2, y = (label.Top + label.Bottom) / 2;
  tree->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  tree->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, y + 40));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(tree->Selected(), a);
  tree->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x + 40, y + 40));

  // Below the last row lies no node.
  tree->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 280));
  tree->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 200));
  tree->Perform(WM_LBUTTONUP, 0, MAKELPARAM(60, 200));
  EXPECT_EQ(starts, 1);
  (void)ui;
}

}  // namespace
