/*
 * State, geometry and mouse events shared by all controls. Setters store the new value first, then
 * pass it to the window peer if there is one, so a control can be set up before its window exists.
 * Changes of bounds, alignment or visibility also ask the parent to lay out its children again.
 * Messages enter through WndProc, where the context menu and a running drag come before the
 * default behaviour and the events. Font, colour and hint settings each carry a flag that says
 * whether the parent's value is followed.
 */
#include <algorithm>

#include "drag.h"
#include "vcl/controls.h"
#include "vcl/menus.h"
#include "vcl/peer.h"
#include "vcl/std_ctrls.h"

const TClassInfo& TControl::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TControl>("TControl", &TComponent::StaticClass(), [](auto& b) {
        // Published by every control.
        b.Property("Left", &TControl::Left, &TControl::SetLeft).NoDefault();
        b.Property("Top", &TControl::Top, &TControl::SetTop).NoDefault();
        b.Property("Width", &TControl::Width, &TControl::SetWidth).NoDefault();
        b.Property("Height", &TControl::Height, &TControl::SetHeight).NoDefault();
        b.Property("Cursor", &TControl::Cursor, &TControl::SetCursor)
            .OfType(CursorTypeInfo())
            .Default(crDefault);
        b.Property("Hint", &TControl::Hint, &TControl::SetHint);
        // Declared for the controls that publish them.
        b.Declare("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
        b.Declare("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
        b.Declare("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
        b.Declare("Caption", &TControl::Caption, &TControl::SetCaption);
        b.Declare("Text", &TControl::Text, &TControl::SetText);
        // Stored only when the control has its own value; one that follows the parent is left out,
        // as with Color and Font below.
        b.Declare("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
            .StoredIf(
                [](const TObject& o) { return !static_cast<const TControl&>(o).ParentShowHint(); });
        b.Declare("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
            .Default(true);
        b.Declare("Color", &TControl::Color, &TControl::SetColor)
            .OfType(ColorTypeInfo())
            .StoredIf(
                [](const TObject& o) { return !static_cast<const TControl&>(o).ParentColor(); });
        b.Declare("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
        b.DeclareObject("Font", &TControl::Font).StoredIf([](const TObject& o) {
          return !static_cast<const TControl&>(o).ParentFont();
        });
        b.Declare("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
        b.Declare("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
        b.Declare("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
        b.Declare("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
            .OfType(CursorTypeInfo())
            .Default(crDrag);
        b.Declare("OnClick", &TControl::OnClick);
        b.Declare("OnDblClick", &TControl::OnDblClick);
        b.Declare("OnMouseDown", &TControl::OnMouseDown);
        b.Declare("OnMouseMove", &TControl::OnMouseMove);
        b.Declare("OnMouseUp", &TControl::OnMouseUp);
        b.Declare("OnDragDrop", &TControl::OnDragDrop);
        b.Declare("OnDragOver", &TControl::OnDragOver);
        b.Declare("OnStartDrag", &TControl::OnStartDrag);
        b.Declare("OnEndDrag", &TControl::OnEndDrag);
      });
  return info;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  FFont->OnChange = [this](TObject*) {
    // Any edit of the font object makes it the control's own. The flag must change first, since
    // FontChanged looks up the font through it and would otherwise send the parent's.
    FParentFont = false;
    FontChanged();
  };
}

TControl::~TControl() {
  BeginDestroying();
  // The drag session and the parent hold plain pointers to this control, so both must let go
  // before it is gone.
  DragControlGone(*this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::BringToFront() {
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The end of the list is the front: the drag's search for the control under the pointer walks
    // the list backwards.
    siblings.push_back(this);
  }
  if (TWindowPeer* peer = WindowPeer()) peer->BringToFront();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (parent == this) throw EComponentError("A control cannot be its own parent");
  // The old parent lets go before the new one takes over, so the control is never in two lists.
  // With nullptr it just ends up without a parent.
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

namespace {

// Far beyond any screen, and small enough that sums of a few bounds stay
// within an int (a form description may hold any 32-bit number).
constexpr int MaxCoordinate = 1 << 24;

}  // namespace

void TControl::SetBounds(int left, int top, int width, int height) {
  // The limit is 16,777,216, so even 127 such values add up within a 32-bit int. A negative width
  // or height becomes 0.
  left = std::clamp(left, -MaxCoordinate, MaxCoordinate);
  top = std::clamp(top, -MaxCoordinate, MaxCoordinate);
  width = std::clamp(width, 0, MaxCoordinate);
  height = std::clamp(height, 0, MaxCoordinate);
  // Compared after clamping, so a width of -5 on a control already 0 wide is no change. Repeating
  // the same bounds also asks for no new alignment, which keeps layout from going round in
  // circles.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (TWindowPeer* peer = WindowPeer()) peer->SetBounds(BoundsRect());
  RequestAlign();
}

TPoint TControl::ClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  // Offsets add up along the parents: Left 10 in a panel at 20, on a form whose origin is 300,
  // gives 330.
  const TPoint origin = FParent->ClientOrigin();
  return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  const TPoint origin = ClientOrigin();
  return {p.X + origin.X, p.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  const TPoint origin = ClientOrigin();
  return {p.X - origin.X, p.Y - origin.Y};
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  RequestAlign();
}

void TControl::RequestAlign() {
  // Without a parent or with alNone there is nothing to lay out, so setters can call this
  // unconditionally.
  if (FParent && FAlign != alNone) FParent->AlignControls(this);
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  if (TWindowPeer* peer = WindowPeer()) peer->SetVisible(value);
  RequestAlign();
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  if (TWindowPeer* peer = WindowPeer()) peer->SetEnabled(value);
}

void TControl::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  if (TWindowPeer* peer = WindowPeer()) peer->SetText(value);
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  if (TWindowPeer* peer = WindowPeer()) peer->SetCursor(value);
}

void TControl::SetShowHint(bool value) {
  FShowHint = value;
  // Done even when the value is unchanged: setting it at all makes it the control's own. SetColor
  // works the same way.
  FParentShowHint = false;
}

void TControl::SetParentShowHint(bool value) { FParentShowHint = value; }

void TControl::SetColor(TColor value) {
  FColor = value;
  FParentColor = false;
}

void TControl::SetParentColor(bool value) { FParentColor = value; }

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  // The control's own font object is left as it is, so turning the flag off again brings that font
  // back.
  FParentFont = value;
  FontChanged();
}

void TControl::FontChanged() {
  if (TWindowPeer* peer = WindowPeer()) peer->SetFont(ControlFont(*this));
  const auto* win = dynamic_cast<const TWinControl*>(this);
  for (int i = 0; win && i < win->ControlCount(); ++i) {
    // Goes down only through children that follow their parent; one with its own font stops the
    // change for everything below it.
    if (win->Controls(i)->ParentFont()) win->Controls(i)->FontChanged();
  }
}

void TControl::SetPopupMenu(TPopupMenu* value) {
  if (value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  // The link brings an opRemove notice when the menu is destroyed, and Notification then clears
  // the pointer.
  if (value) value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Handled at once, without a queue; the result stays 0 unless a handler sets it.
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) {
  // Comes before the mouse code because its coordinates are on the screen, not in the control.
  if (message.Msg == WM_CONTEXTMENU) {
    WMContextMenu(message);
    return;
  }
  // A message the drag takes goes no further, so the release that ends a started drag raises
  // neither OnClick nor OnMouseUp.
  if (DragMessage(*this, message)) return;
  // As the VCL does: the window's own behaviour first, then the events.
  DefaultHandler(message);
  const int x = GET_X_LPARAM(message.LParam);
  const int y = GET_Y_LPARAM(message.LParam);
  const TShiftState shift = MouseFlagsToShiftState(message.WParam);
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      MouseDown(mbLeft, shift, x, y);
      // On a designer's form the mouse moves the control, it drags nothing.
      if (FDragMode == dmAutomatic && !Designing() && CanAutoDrag(x, y)) BeginDrag(false);
      break;
    case WM_RBUTTONDOWN:
      MouseDown(mbRight, shift, x, y);
      break;
    case WM_MBUTTONDOWN:
      MouseDown(mbMiddle, shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      // A double click raises OnDblClick first, then OnMouseDown with ssDouble added to the shift
      // state.
      DblClick();
      MouseDown(mbLeft, shift + TShiftState{ssDouble}, x, y);
      break;
    case WM_RBUTTONDBLCLK:
      MouseDown(mbRight, shift + TShiftState{ssDouble}, x, y);
      break;
    case WM_MOUSEMOVE:
      MouseMove(shift, x, y);
      break;
    case WM_LBUTTONUP:
      // OnClick comes before OnMouseUp, an order that handlers can depend on.
      Click();
      MouseUp(mbLeft, shift, x, y);
      break;
    case WM_RBUTTONUP:
      MouseUp(mbRight, shift, x, y);
      break;
    case WM_MBUTTONUP:
      MouseUp(mbMiddle, shift, x, y);
      break;
    default:
      break;
  }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::Click() { OnClick(this); }
void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseUp(this, button, shift, x, y);
}

void TControl::WMContextMenu(TMessage& message) {
  if (!FPopupMenu || !FPopupMenu->AutoPopup()) return;
  TPoint p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  // Both coordinates are -1 when the menu was asked for from the keyboard. It then opens at the
  // middle: a control of 75 by 25 uses its point 37, 12.
  if (p.X == -1 && p.Y == -1) p = ClientToScreen({FWidth / 2, FHeight / 2});
  // Set before the menu opens, so its handlers can tell which control it was opened for.
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(p.X, p.Y);
  // Marks the message as handled; the early return above leaves the result untouched.
  message.Result = 1;
}

// Flags combine: MK_SHIFT with MK_LBUTTON gives ssShift and ssLeft.
TShiftState MouseFlagsToShiftState(WPARAM flags) {
  TShiftState s;
  if (flags & MK_SHIFT) s.Include(ssShift);
  if (flags & MK_CONTROL) s.Include(ssCtrl);
  if (flags & MK_ALT) s.Include(ssAlt);
  if (flags & MK_LBUTTON) s.Include(ssLeft);
  if (flags & MK_RBUTTON) s.Include(ssRight);
  if (flags & MK_MBUTTON) s.Include(ssMiddle);
  return s;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState s;
  if (keyData & KF_SHIFTDOWN) s.Include(ssShift);
  if (keyData & KF_CTRLDOWN) s.Include(ssCtrl);
  if (keyData & KF_ALTDOWN) s.Include(ssAlt);
  return s;
}
