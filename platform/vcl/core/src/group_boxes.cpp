/*
 * Works out the geometry of a captioned frame and adds a group of radio buttons laid out in
 * columns. The rectangles are computed on request from the current size and font, so nothing has
 * to be refreshed when these change. The radio group holds the items, the chosen index and the
 * column count, and passes changes to its peer when there is one. A click in the window comes back
 * through WndProc into SetItemIndex, the same path that code uses.
 */
#include <algorithm>

#include "vcl/ext_ctrls.h"
#include "vcl/peer.h"

const TClassInfo& TGroupBox::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TGroupBox>("TGroupBox", &TWinControl::StaticClass(), [](auto& b) {
        for (const char* name :
             {"Align", "Caption", "Enabled", "Font", "ParentFont", "ParentShowHint", "PopupMenu",
              "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick", "OnEnter",
              "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp"}) {
          b.Publish(name);
        }
      });
  return info;
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 105); }

TRect TGroupBox::ClientRect() const {
  // Measured on a fixed character, so the children's area doesn't move when the caption changes or
  // is empty.
  const int caption = BackEnd().TextExtent(ControlFont(*this), "0").cy;
  // The right and bottom edges never pass the left and top ones: a box too small for its frame
  // gives an empty area, not a negative one.
  return {FrameWidth, caption + FrameWidth, std::max(FrameWidth, Width() - FrameWidth),
          std::max(caption + FrameWidth, Height() - FrameWidth)};
}

TRect TGroupBox::FrameRect() const {
  const int caption = BackEnd().TextExtent(ControlFont(*this), "0").cy;
  // The frame's top line runs through the middle of the caption's height.
  return {0, std::min(caption / 2, Height()), Width(), Height()};
}

TRect TGroupBox::CaptionRect() const {
  if (Caption().empty()) return {};
  const TSize text = BackEnd().TextExtent(ControlFont(*this), Caption());
  const int right = std::min(CaptionIndent + text.cx, Width());
  // In a box narrower than the indent both edges land on Width, which leaves an empty rectangle.
  return {std::min(CaptionIndent, right), 0, right, text.cy};
}

std::unique_ptr<TWindowPeer> TGroupBox::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::GroupBox);
}

const TClassInfo& TRadioGroup::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TRadioGroup>("TRadioGroup", &TGroupBox::StaticClass(), [](auto& b) {
        b.Property("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns).Default(1);
        b.Property("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex).Default(-1);
        b.Property("Items", &TRadioGroup::Items, &TRadioGroup::SetItems);
      });
  return info;
}

TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner) {}

void TRadioGroup::SetItems(const TStringList& value) {
  if (value == FItems) return;
  FItems = value;
  if (TWindowPeer* peer = Peer()) {
    peer->SetItems(std::vector<std::string>(FItems.begin(), FItems.end()));
  }
  // ItemIndex may be read before the items: it is checked once loaded.
  if (!Loading() && FItemIndex >= FItems.Count()) {
    // Falls back to the last item: with index 4 and a list cut to three items it becomes 2, and an
    // emptied list gives -1. No click is raised.
    FItemIndex = FItems.Count() - 1;
    if (TWindowPeer* peer = Peer()) peer->SetItemIndex(FItemIndex);
  }
}

void TRadioGroup::SetItemIndex(int value) {
  if (Loading()) {
    FItemIndex = value;
    return;
  }
  // Without items both limits are -1, so nothing can be chosen.
  value = std::clamp(value, -1, FItems.Count() - 1);
  if (value == FItemIndex) return;
  FItemIndex = value;
  if (TWindowPeer* peer = Peer()) peer->SetItemIndex(value);
  // Checking a button clicks it; clearing the choice clicks nothing.
  if (value >= 0) Click();
}

void TRadioGroup::SetColumns(int value) {
  value = std::clamp(value, 1, MaxColumns);
  if (value == FColumns) return;
  FColumns = value;
  if (TWindowPeer* peer = Peer()) peer->SetColumns(value);
}

void TRadioGroup::Loaded() {
  TGroupBox::Loaded();
  // The index read earlier can be checked now that the items are in; this raises no click.
  FItemIndex = std::clamp(FItemIndex, -1, FItems.Count() - 1);
  if (TWindowPeer* peer = Peer()) peer->SetItemIndex(FItemIndex);
}

TRect TRadioGroup::ItemRect(int index) const {
  const int count = FItems.Count();
  if (index < 0 || index >= count) return {};
  // Rounded up: five items in two columns make three per column, so index 4 lies in column 1, row
  // 1. The check above guarantees at least one item, which keeps the divisor below from being
  // zero.
  const int perColumn = (count + FColumns - 1) / FColumns;
  const TRect area = ClientRect();
  const int columnWidth = area.Width() / FColumns;
  const int rowHeight = area.Height() / perColumn;
  const int column = index / perColumn;
  const int row = index % perColumn;
  const int left = area.Left + column * columnWidth;
  const int top = area.Top + row * rowHeight;
  return {left, top, left + columnWidth, top + rowHeight};
}

void TRadioGroup::WndProc(TMessage& message) {
  if (IsNotification(*this, message, BN_CLICKED)) {
    SetItemIndex(LOWORD(message.WParam));
    return;
  }
  TGroupBox::WndProc(message);
}

std::unique_ptr<TWindowPeer> TRadioGroup::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::RadioGroup);
}
