/*
 * Button and check box controls whose real window belongs to a peer made by the back end. A press
 * comes back as a BN_CLICKED notification through WndProc, and Click then raises the event. A
 * check box also takes that route when code changes its state.
 */
#include "publish_focusable.h"
#include "vcl/forms.h"
#include "vcl/peer.h"
#include "vcl/std_ctrls.h"

namespace {

constexpr const char* ButtonProperties[] = {
    "Caption",   "Enabled",     "Font",        "ParentFont", "ParentShowHint",
    "PopupMenu", "ShowHint",    "TabOrder",    "TabStop",    "Visible",
    "OnClick",   "OnEnter",     "OnExit",      "OnKeyDown",  "OnKeyPress",
    "OnKeyUp",   "OnMouseDown", "OnMouseMove", "OnMouseUp"};

}  // namespace

const TClassInfo& TButtonControl::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TButtonControl>("TButtonControl", &TWinControl::StaticClass(), [](auto&) {});
  return info;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

void TButtonControl::WndProc(TMessage& message) {
  // The click arrives as this notification, so keyboard presses that the window reports this way
  // count too.
  if (IsNotification(*this, message, BN_CLICKED)) {
    Clicked();
    return;
  }
  // TControl's handling of a left release calls Click before MouseUp. Here the click has its own
  // notification, so only MouseUp is raised, or one press would click twice.
  if (message.Msg == WM_LBUTTONUP) {
    MouseUp(mbLeft, MouseFlagsToShiftState(message.WParam), GET_X_LPARAM(message.LParam),
            GET_Y_LPARAM(message.LParam));
    return;
  }
  TWinControl::WndProc(message);
}

const TClassInfo& TButton::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TButton>("TButton", &TButtonControl::StaticClass(), [](auto& b) {
        PublishFocusable(b, ButtonProperties);
        b.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);
      });
  return info;
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
  if (FModalResult != mrNone) {
    // The form has its result before the OnClick handler runs, so the handler can still change it.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  }
  TWinControl::Click();
}

std::unique_ptr<TWindowPeer> TButton::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::Button);
}

const TClassInfo& TCheckBox::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TCheckBox>("TCheckBox", &TButtonControl::StaticClass(), [](auto& b) {
        PublishFocusable(b, ButtonProperties);
        b.Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false);
      });
  return info;
}

void TCheckBox::SetChecked(bool value) {
  if (value == FChecked) return;
  // Stored before Click, so a handler reads the new state, and setting the same value again from
  // there returns at once. While loading, the state changes without a click.
  FChecked = value;
  if (TWindowPeer* peer = Peer()) peer->SetChecked(value);
  if (!Loading()) Click();
}

std::unique_ptr<TWindowPeer> TCheckBox::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::CheckBox);
}
