/*
 * Keeps the text, read-only state and scroll bars of the edit and memo controls in step with their
 * window peer, and tells OnChange about new text. Text from code and text typed by the user, which
 * arrives as WM_SETTEXT, both pass through TCustomEdit::SetText, which stores it and calls
 * TextChanged. For a memo, TextChanged also splits the text into lines, while SetLines goes the
 * other way, with FSettingLines keeping the two from feeding each other.
 */
#include "publish_focusable.h"
#include "vcl/peer.h"
#include "vcl/scope_exit.h"
#include "vcl/std_ctrls.h"

namespace {

constexpr const char* EditProperties[] = {
    "Enabled",     "Font",        "ParentFont", "ParentShowHint", "PopupMenu",  "ReadOnly",
    "ShowHint",    "TabOrder",    "TabStop",    "Visible",        "OnChange",   "OnClick",
    "OnDblClick",  "OnEnter",     "OnExit",     "OnKeyDown",      "OnKeyPress", "OnKeyUp",
    "OnMouseDown", "OnMouseMove", "OnMouseUp"};

}  // namespace

const TClassInfo& TCustomEdit::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TCustomEdit>("TCustomEdit", &TWinControl::StaticClass(), [](auto& b) {
        b.Declare("Text", &TCustomEdit::Text, &TCustomEdit::SetText);
        b.Declare("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
        b.Declare("OnChange", &TCustomEdit::OnChange);
      });
  return info;
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

void TCustomEdit::SetText(const std::string& value) {
  // An unchanged value stops here, so it reaches neither TextChanged nor OnChange.
  if (value == Text()) return;
  TControl::SetText(value);
  TextChanged();
}

void TCustomEdit::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  if (TWindowPeer* peer = Peer()) peer->SetReadOnly(value);
}

void TCustomEdit::WndProc(TMessage& message) {
  if (message.Msg == WM_SETTEXT) {
    // What the user typed; the peer shows it already.
    SetText(reinterpret_cast<const char*>(message.LParam));
    message.Result = 1;
    return;
  }
  TWinControl::WndProc(message);
}

void TCustomEdit::TextChanged() {
  // Text set while the control is loading raises no OnChange.
  if (!Loading()) Change();
}

void TCustomEdit::Change() { OnChange(this); }

const TClassInfo& TEdit::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TEdit>("TEdit", &TCustomEdit::StaticClass(), [](auto& b) {
        PublishFocusable(b, EditProperties);
        b.Publish("Text");
      });
  return info;
}

std::unique_ptr<TWindowPeer> TEdit::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::Edit);
}

const TClassInfo& TMemo::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TMemo>("TMemo", &TCustomEdit::StaticClass(), [](auto& b) {
        b.Publish("Align");
        b.Property("Lines", &TMemo::Lines, &TMemo::SetLines);
        b.Property("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone);
        PublishFocusable(b, EditProperties);
      });
  return info;
}

void TMemo::SetLines(const TStringList& value) {
  if (value == FLines) return;
  FLines = value;
  // The text follows the lines; the lines are not split again from it, so
  // a last empty line stays.
  FSettingLines = true;
  // Clears the flag even if SetText throws; left set, it would stop later typing from updating
  // FLines.
  const ScopeExit set([this] { FSettingLines = false; });
  SetText(value.Text());
}

void TMemo::AddLine(const std::string& line) {
  // Works on a copy: a line added straight to FLines would make SetLines see no difference and
  // return before the text is updated.
  TStringList lines = FLines;
  lines.Add(line);
  SetLines(lines);
}

void TMemo::SetScrollBars(TScrollStyle value) {
  if (value == FScrollBars) return;
  FScrollBars = value;
  if (TWindowPeer* peer = Peer()) peer->SetScrollBars(value);
}

void TMemo::TextChanged() {
  // The lines are split before the base call, so an OnChange handler already reads the new ones.
  if (!FSettingLines) FLines.SetText(Text());
  TCustomEdit::TextChanged();
}

std::unique_ptr<TWindowPeer> TMemo::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::Memo);
}
