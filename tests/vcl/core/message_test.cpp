/*
 * Checks how controls get, lose and use their windows on the headless back end, and how they are
 * laid out. A control's window is made on demand, parent first, and TWindowedTree counts each
 * creation to show that none happens twice. Image lists travel by message through the control to
 * its peer, whether set before, during or after the window's creation. The last tests cover
 * alignment, coordinates and the removal of a freed child.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree_fixture.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/headless.h"

namespace {

// Counts window creations, and installs an image list from inside its
// own CreateWnd the way a derived tree does.
class TWindowedTree : public TCustomTreeView {
 public:
  using TCustomTreeView::TCustomTreeView;
  int created = 0;
  HIMAGELIST onCreate = nullptr;

 protected:
  void CreateWnd() override {
    TCustomTreeView::CreateWnd();
    ++created;
    // Sent after the inherited call, when the window exists. Handle() must return that window
    // here; making another would enter CreateWnd again.
    if (onCreate)
      SendMessage(Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(onCreate));
  }
};

// Turns a number into a handle that can be compared. No image list stands behind it, so it must
// not be used as a real one.
HIMAGELIST FakeList(std::uintptr_t n) { return reinterpret_cast<HIMAGELIST>(n); }

TEST(Window, TheHandleIsMadeOnDemandOnceAndParentsFirst) {
  InstallHeadless();
  TForm form(nullptr);
  auto* tree = new TWindowedTree(&form);
  tree->SetParent(&form);
  EXPECT_FALSE(tree->HandleAllocated());
  EXPECT_FALSE(form.HandleAllocated());
  EXPECT_EQ(tree->created, 0);

  // Asking the child for its handle must first create the form's window, which the child's window
  // needs as its parent.
  HWND handle = tree->Handle();
  EXPECT_NE(handle, nullptr);
  EXPECT_TRUE(form.HandleAllocated());
  EXPECT_EQ(tree->created, 1);
  EXPECT_EQ(tree->Handle(), handle);
  EXPECT_EQ(tree->created, 1);
  EXPECT_EQ(FindControl(handle), tree);
  EXPECT_NE(form.Handle(), handle);
}

TEST(Window, AChildAddedToAWindowedParentGetsItsWindow) {
  InstallHeadless();
  TForm form(nullptr);
  form.HandleNeeded();
  auto* tree = new TWindowedTree(&form);
  // The parent already has a window, so this creates the child's at once without anyone asking for
  // the handle.
  tree->SetParent(&form);
  EXPECT_TRUE(tree->HandleAllocated());
}

TEST(Window, ADestroyedWindowFindsNoControlAndTakesNoMessages) {
  InstallHeadless();
  TWindowedTree tree(nullptr);
  HWND old = tree.Handle();
  tree.DestroyHandle();
  EXPECT_FALSE(tree.HandleAllocated());
  EXPECT_EQ(FindControl(old), nullptr);
  // A message to the old handle gives 0 and must not bring the window back.
  EXPECT_EQ(SendMessage(old, TVM_SETIMAGELIST, TVSIL_NORMAL, 1), 0);
  EXPECT_NE(tree.Handle(), old);  // a new window, a new handle
  EXPECT_EQ(tree.created, 2);
}

TEST(Window, SetImageListIsStoredPassedToThePeerAndGivesTheOldOne) {
  InstallHeadless();
  TWindowedTree tree(nullptr);
  EXPECT_EQ(SendMessage(tree.Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL,
                        reinterpret_cast<LPARAM>(FakeList(0x40))),
            0);
  EXPECT_EQ(tree.ImageListHandle(), FakeList(0x40));
  EXPECT_EQ(THeadless::TreePeerOf(tree)->ImageList(), FakeList(0x40));
  // Passing 0 removes the list and returns the one held until now.
  EXPECT_EQ(tree.Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, 0),
            reinterpret_cast<LRESULT>(FakeList(0x40)));
  EXPECT_EQ(THeadless::TreePeerOf(tree)->ImageList(), nullptr);  // no icons
  EXPECT_EQ(tree.Perform(TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
}

TEST(Window, AnImageListSetBeforeTheWindowReachesItsPeer) {
  InstallHeadless();
  TWindowedTree tree(nullptr);
  // The control has to keep the list itself until there is a peer to pass it to.
  tree.Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(FakeList(0x80)));
  EXPECT_FALSE(tree.HandleAllocated());  // Perform needs no window
  tree.HandleNeeded();
  EXPECT_EQ(THeadless::TreePeerOf(tree)->ImageList(), FakeList(0x80));
}

TEST(Window, SendingFromInsideCreateWndDoesNotCreateTwice) {
  InstallHeadless();
  TWindowedTree tree(nullptr);
  tree.onCreate = FakeList(0x44);
  tree.HandleNeeded();
  EXPECT_EQ(tree.created, 1);
  EXPECT_EQ(THeadless::TreePeerOf(tree)->ImageList(), FakeList(0x44));
}

TEST(Window, AlignmentLaysOutTheUtilityFormsRegions) {
  InstallHeadless();
  TForm form(nullptr);
  form.SetBounds(0, 0, 655, 389);
  auto* top = new TWinControl(&form);
  top->SetHeight(25);
  top->SetAlign(alTop);
  top->SetParent(&form);
  auto* right = new TWinControl(&form);
  right->SetWidth(403);
  right->SetAlign(alRight);
  right->SetParent(&form);
  auto* client = new TWindowedTree(&form);
  client->SetAlign(alClient);
  client->SetParent(&form);

  // The top strip takes the full width. The right one then starts at 655 - 403 = 252, below the
  // strip, and the client gets the rest. At width 700 the right edge of the client moves to 700 -
  // 403 = 297.
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 655, 25}));
  EXPECT_EQ(right->BoundsRect(), (TRect{252, 25, 655, 389}));
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 25, 252, 389}));
  form.SetWidth(700);
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 25, 297, 389}));
  // The third control given to the form, counted from 0.
  EXPECT_EQ(client->TabOrder(), 2);
}

TEST(Window, ScreenAndClientCoordinatesFollowTheParents) {
  InstallHeadless();
  TForm form(nullptr);
  form.SetBounds(300, 200, 400, 300);
  auto* tree = new TWindowedTree(&form);
  tree->SetParent(&form);
  tree->SetBounds(5, 7, 100, 100);
  // Adds up the offsets: 300 + 5 + 1 = 306 and 200 + 7 + 2 = 209. This first call works from the
  // bounds, before any window exists.
  EXPECT_EQ(tree->ClientToScreen({1, 2}), (TPoint{306, 209}));
  tree->HandleNeeded();  // the peer answers the same
  EXPECT_EQ(tree->ClientToScreen({1, 2}), (TPoint{306, 209}));
  EXPECT_EQ(tree->ScreenToClient({306, 209}), (TPoint{1, 2}));
}

TEST(Window, ADestroyedChildLeavesItsParent) {
  InstallHeadless();
  TForm form(nullptr);
  auto* tree = new TWindowedTree(&form);
  tree->SetParent(&form);
  tree->HandleNeeded();
  // The form is both parent and owner, so the child must vanish from both lists, or the form would
  // later free it again.
  TComponent::Free(tree);
  EXPECT_EQ(form.ControlCount(), 0);
  EXPECT_EQ(form.ComponentCount(), 0);
}

}  // namespace
