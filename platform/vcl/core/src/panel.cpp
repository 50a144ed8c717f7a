/*
 * Implements a panel whose bevels and border narrow the area left to its children. The bevel and
 * border setters clamp or compare the value, store it and realign the children, which are laid out
 * within ClientRect. Alignment concerns the caption, so it goes to the peer and moves no child.
 */
#include <algorithm>

#include "vcl/ext_ctrls.h"
#include "vcl/peer.h"

namespace {

// Wider than any panel; the client area's arithmetic stays within an int.
constexpr int MaxBevel = 1 << 16;

}  // namespace

const TClassInfo& TPanel::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TPanel>("TPanel", &TWinControl::StaticClass(), [](auto& b) {
        using P = TPanel;
        b.Publish("Align");
        b.Property("Alignment", &P::Alignment, &P::SetAlignment).Default(taCenter);
        b.Property("BevelInner", &P::BevelInner, &P::SetBevelInner).Default(bvNone);
        b.Property("BevelOuter", &P::BevelOuter, &P::SetBevelOuter).Default(bvRaised);
        b.Property("BevelWidth", &P::BevelWidth, &P::SetBevelWidth).Default(1);
        b.Property("BorderWidth", &P::BorderWidth, &P::SetBorderWidth).Default(0);
        b.Publish("Caption");
        // Publish works on this class's own copy of the property, so the new default leaves the
        // base class alone. It has to match the colour set in the constructor, or an unchanged
        // panel would store it.
        b.Publish("Color").Default(clBtnFace);
        for (const char* name :
             {"Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
              "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick", "OnEnter",
              "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp"}) {
          b.Publish(name);
        }
      });
  return info;
}

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TPanel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  if (TWindowPeer* peer = Peer()) peer->SetAlignment(value);
}

void TPanel::SetBevelInner(TBevelCut value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  BevelsChanged();
}

void TPanel::SetBevelOuter(TBevelCut value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  BevelsChanged();
}

void TPanel::SetBevelWidth(int value) {
  // The width is at least 1; a bevel is removed with bvNone, not with a zero width.
  value = std::clamp(value, 1, MaxBevel);
  if (value == FBevelWidth) return;
  FBevelWidth = value;
  BevelsChanged();
}

void TPanel::SetBorderWidth(int value) {
  value = std::clamp(value, 0, MaxBevel);
  if (value == FBorderWidth) return;
  FBorderWidth = value;
  BevelsChanged();
}

// The client area changed: the aligned children follow.
void TPanel::BevelsChanged() { AlignControls(); }

TRect TPanel::ClientRect() const {
  // Each visible bevel adds its width to the border: a border of 2 and one bevel of width 1 make
  // 3, so a panel of 185 by 41 leaves 3, 3, 182, 38.
  int inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  // A panel smaller than its insets gets an empty area instead of a negative one.
  return {inset, inset, std::max(inset, Width() - inset), std::max(inset, Height() - inset)};
}

std::unique_ptr<TWindowPeer> TPanel::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::Panel);
}
