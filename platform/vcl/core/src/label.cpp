/*
 * Shows a line of text in a control that can size itself to it. Changes of caption or AutoSize
 * lead to AdjustBounds, which measures the text and sets the bounds.
 */
#include "vcl/peer.h"
#include "vcl/std_ctrls.h"

const TClassInfo& TLabel::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TLabel>("TLabel", &TWinControl::StaticClass(), [](auto& b) {
        b.Declare("Caption", &TLabel::Caption, &TLabel::SetCaption);
        b.Declare("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
        b.Declare("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
        // Publish looks up declared properties and throws if there is none, so the declarations
        // come first.
        for (const char* name :
             {"Align", "Alignment", "AutoSize", "Caption", "Enabled", "Font", "ParentFont",
              "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "OnClick", "OnDblClick",
              "OnMouseDown", "OnMouseMove", "OnMouseUp"}) {
          b.Publish(name);
        }
      });
  return info;
}

TLabel::TLabel(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 65, 17); }

void TLabel::SetCaption(const std::string& value) {
  if (value == Caption()) return;
  TControl::SetCaption(value);
  AdjustBounds();
}

void TLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  if (TWindowPeer* peer = Peer()) peer->SetAlignment(value);
}

void TLabel::Loaded() {
  TWinControl::Loaded();
  // AdjustBounds does nothing during loading, so the size is worked out here, once the properties
  // are in.
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  if (!FAutoSize || Loading()) return;
  const TSize size = BackEnd().TextExtent(ControlFont(*this), Caption());
  // Right-aligned text keeps its right edge: with Left 100, Width 65 and text 40 wide, Left
  // becomes 125.
  const int left = FAlignment == taRightJustify ? Left() + Width() - size.cx : Left();
  SetBounds(left, Top(), size.cx, size.cy);
}

std::unique_ptr<TWindowPeer> TLabel::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::Label);
}
