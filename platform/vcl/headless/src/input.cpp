// Simulated input: what a person does, delivered as the window system
// would deliver it.
#include "vcl/headless.h"

namespace {

// Creates the window if needed and throws when the view's peer is not a headless one, so callers
// can use the reference without a test.
THeadlessTreePeer& PeerOf(TCustomTreeView& view) {
  view.HandleNeeded();
  THeadlessTreePeer* peer = THeadless::TreePeerOf(view);
  if (!peer) throw Exception("The tree view has no headless window");
  return *peer;
}

void RequireShown(TPoint p, const char* what) {
  // ButtonPoint and LabelPoint return -1, -1 when there is nothing to hit, so testing X is enough.
  if (p.X < 0) throw Exception(std::string("The node has no ") + what + " on screen");
}

}  // namespace

TTreeNode* THeadless::OpenEditor(const TCustomTreeView& view) const {
  // Goes through TreePeerOf and not PeerOf, so that merely asking creates no window; a view
  // without a headless peer has no editor open.
  THeadlessTreePeer* peer = TreePeerOf(view);
  return peer ? peer->EditorNode() : nullptr;
}

void THeadless::CommitEdit(TCustomTreeView& view, const std::string& text) {
  THeadlessTreePeer& peer = PeerOf(view);
  TTreeNode* node = peer.EditorNode();
  if (!node) throw Exception("No label editor is open");
  // The editor is closed before the view is told. A handler of EditFinished then finds none open,
  // and an editor it opens itself is not closed afterwards.
  peer.CancelEdit();
  view.EditFinished(node, text, false);
}

void THeadless::CancelEdit(TCustomTreeView& view) {
  THeadlessTreePeer& peer = PeerOf(view);
  TTreeNode* node = peer.EditorNode();
  if (!node) throw Exception("No label editor is open");
  peer.CancelEdit();
  // A cancelled edit reports the node's present text, with the flag set to true.
  view.EditFinished(node, node->Text(), true);
}

void THeadless::ClickExpandButton(TCustomTreeView& view, TTreeNode* node) {
  const TPoint p = PeerOf(view).ButtonPoint(node);
  RequireShown(p, "expand button");
  // Only coordinates are sent; which node and which part of it were hit is left to the view's
  // handling of the message.
  view.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
  view.Perform(WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
}

void THeadless::Click(TCustomTreeView& view, TTreeNode* node) {
  const TPoint p = PeerOf(view).LabelPoint(node);
  RequireShown(p, "row");
  view.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
  view.Perform(WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
}

void THeadless::DoubleClick(TCustomTreeView& view, TTreeNode* node) {
  const TPoint p = PeerOf(view).LabelPoint(node);
  RequireShown(p, "row");
  view.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
  view.Perform(WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
  // WM_LBUTTONDBLCLK takes the place of the second button-down, as in Windows, so the view sees a
  // complete single click first.
  view.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
  view.Perform(WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
}

void THeadless::RightClick(TCustomTreeView& view, TTreeNode* node) {
  const TPoint p = PeerOf(view).LabelPoint(node);
  RequireShown(p, "row");
  RightClickAt(view, p.X, p.Y);
}

void THeadless::RightClickAt(TCustomTreeView& view, int x, int y) {
  // Called for its effect alone: the window is created, or the exception thrown, before any
  // message goes out.
  PeerOf(view);
  view.Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
  view.Perform(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
}

void THeadless::Type(TWinControl& control, const std::string& text) {
  control.HandleNeeded();
  // The cast keeps bytes above 0x7F from being sign-extended where char is signed: the two bytes
  // of é arrive as 0xC3 and 0xA9.
  for (char c : text) control.Perform(WM_CHAR, static_cast<unsigned char>(c), 0);
}

void THeadless::PressKey(TWinControl& control, WORD key, TShiftState shift) {
  control.HandleNeeded();
  LPARAM data = 0;
  // The modifiers travel in lParam with each key message, since no real keyboard holds their
  // state.
  if (shift.Contains(ssShift)) data |= KF_SHIFTDOWN;
  if (shift.Contains(ssCtrl)) data |= KF_CTRLDOWN;
  if (shift.Contains(ssAlt)) data |= KF_ALTDOWN;
  control.Perform(WM_KEYDOWN, key, data);
  const bool printable = (key >= 0x30 && key <= 0x5A) || key == VK_SPACE || key == VK_RETURN;
  // With Ctrl or Alt held no WM_CHAR follows, only key down and key up.
  if (printable && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    char c = static_cast<char>(key);
    // Key codes of letters are the capitals, so without Shift 'A' (0x41) is sent as 'a' (0x61).
    if (key >= 'A' && key <= 'Z' && !shift.Contains(ssShift))
      c = static_cast<char>(key - 'A' + 'a');
    if (key == VK_RETURN) c = '\r';
    control.Perform(WM_CHAR, static_cast<unsigned char>(c), data);
  }
  control.Perform(WM_KEYUP, key, data);
}
