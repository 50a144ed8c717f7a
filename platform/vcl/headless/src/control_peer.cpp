/*
 * Plays the widgets of the standard controls without a display. A peer copies its control's state
 * when it is made and takes later changes through its setters. The free functions act as the user:
 * they make sure the window exists, change the peer where the widget itself would change, then
 * send the control a message, so its own handling does the rest. Focus is shared with the back end
 * by window handle.
 */
#include "vcl/headless_controls.h"

// The casts below go by the control's real class, not by kind, and fill only the fields that class
// has; the others keep their defaults.
THeadlessControlPeer::THeadlessControlPeer(THeadless& backEnd, TWinControl& control,
                                           TControlKind kind)
    : FBackEnd(backEnd),
      FControl(control),
      FKind(kind),
      FHandle(control.Handle()),
      FBounds(control.BoundsRect()),
      FText(control.Text()),
      FVisible(control.Visible()),
      FEnabled(control.Enabled()),
      FFontName(ControlFont(control).Name()),
      FFontHeight(ControlFont(control).Height()),
      FHint(ControlShowsHint(control) ? control.Hint() : "") {
  if (auto* box = dynamic_cast<TCheckBox*>(&control)) FChecked = box->Checked();
  if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) FReadOnly = edit->ReadOnly();
  if (auto* memo = dynamic_cast<TMemo*>(&control)) FScrollBars = memo->ScrollBars();
  if (auto* label = dynamic_cast<TLabel*>(&control)) FAlignment = label->Alignment();
  if (auto* panel = dynamic_cast<TPanel*>(&control)) FAlignment = panel->Alignment();
  if (auto* group = dynamic_cast<TRadioGroup*>(&control)) {
    FItems.assign(group->Items().begin(), group->Items().end());
    FItemIndex = group->ItemIndex();
    FColumns = group->Columns();
  }
  if (auto* pages = dynamic_cast<TPageControl*>(&control)) FActivePage = pages->ActivePageIndex();
}

// Lets the back end clear its focus if it was here, so that it holds no handle of a destroyed
// window.
THeadlessControlPeer::~THeadlessControlPeer() { FBackEnd.WindowGone(FHandle); }

void THeadlessControlPeer::SetFocus() { FBackEnd.MoveFocus(FHandle); }

TPoint THeadlessControlPeer::ClientOrigin() const {
  // Adds up positions through the parents: a control at 8, 8 in a parent whose origin is 100, 50
  // gives 108, 58. Without a parent the control's own position is the origin.
  if (!FControl.Parent()) return {FControl.Left(), FControl.Top()};
  const TPoint origin = FControl.Parent()->ClientOrigin();
  return {origin.X + FControl.Left(), origin.Y + FControl.Top()};
}

std::unique_ptr<TWindowPeer> THeadless::CreateControlPeer(TWinControl& control, TControlKind kind) {
  return std::make_unique<THeadlessControlPeer>(*this, control, kind);
}

THeadlessControlPeer* HeadlessPeerOf(TWinControl& control) {
  // The peer can be asked for only once the window exists; a peer of another class comes back as
  // nullptr from the cast.
  control.HandleNeeded();
  return dynamic_cast<THeadlessControlPeer*>(control.Peer());
}

namespace {

THeadlessControlPeer& RequirePeer(TWinControl& control) {
  THeadlessControlPeer* peer = HeadlessPeerOf(control);
  if (!peer) throw Exception("The control has no headless window");
  return *peer;
}

void Notify(TWinControl& control, int index, WORD code) {
  // The index travels in the low word of wParam and the notification code in the high word.
  control.Perform(WM_COMMAND, MAKEWPARAM(index, code), reinterpret_cast<LPARAM>(control.Handle()));
}

}  // namespace

void ClickControl(TButtonControl& control) {
  THeadlessControlPeer& peer = RequirePeer(control);
  // The toggle comes before the notification, so a control that reads its peer while handling the
  // click finds the new state.
  if (peer.Kind() == TControlKind::CheckBox) peer.SetChecked(!peer.Checked());
  Notify(control, 0, BN_CLICKED);
}

void ChooseItem(TRadioGroup& group, int index) {
  RequirePeer(group).SetItemIndex(index);
  Notify(group, index, BN_CLICKED);
}

void ChoosePage(TPageControl& pages, int index) {
  RequirePeer(pages).SetActivePage(index);
  Notify(pages, index, TCN_SELCHANGE);
}

void TypeText(TCustomEdit& edit, const std::string& text) {
  RequirePeer(edit).SetText(text);
  edit.Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CloseBox(TCustomForm& form) { form.Perform(WM_CLOSE, 0, 0); }
