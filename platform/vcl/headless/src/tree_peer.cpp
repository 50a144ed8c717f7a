/*
 * Computes where the rows of a tree would lie, with no widget behind it. Layout holds the
 * horizontal arithmetic, and the rectangles, hit tests and click points are all derived from it,
 * so a point handed out for a button or label is found again by the hit test. Rows are not stored:
 * each query walks the visible nodes anew and so follows every expansion or change at once.
 * Nothing scrolls, so row 0 is always at the top.
 */
#include "vcl/headless.h"

std::unique_ptr<TTreeViewPeer> THeadless::CreateTreeViewPeer(TCustomTreeView& view) {
  return std::make_unique<THeadlessTreePeer>(*this, view);
}

THeadlessTreePeer* THeadless::TreePeerOf(const TCustomTreeView& view) {
  return dynamic_cast<THeadlessTreePeer*>(view.TreePeer());
}

THeadlessTreePeer::THeadlessTreePeer(THeadless& backEnd, TCustomTreeView& view)
    : FBackEnd(backEnd),
      FView(view),
      FHandle(view.Handle()),
      FBounds(view.BoundsRect()),
      FImageList(view.ImageListHandle()),
      FStateImageList(view.StateImageListHandle()) {}

THeadlessTreePeer::~THeadlessTreePeer() { FBackEnd.WindowGone(FHandle); }

void THeadlessTreePeer::SetFocus() { FBackEnd.MoveFocus(FHandle); }

TPoint THeadlessTreePeer::ClientOrigin() const {
  if (!FView.Parent()) return {FView.Left(), FView.Top()};
  const TPoint origin = FView.Parent()->ClientOrigin();
  return {origin.X + FView.Left(), origin.Y + FView.Top()};
}

void THeadlessTreePeer::SetImageList(HIMAGELIST normal, HIMAGELIST state) {
  FImageList = normal;
  FStateImageList = state;
}

// With an answer queued the edit ends within this call, and the editor is cleared before the view
// hears of it. Otherwise FEditor stays set until the edit is committed or cancelled.
void THeadlessTreePeer::StartEdit(TTreeNode* node) {
  FEditor = node;
  if (auto answer = FBackEnd.TakeEditAnswer()) {
    FEditor = nullptr;
    FView.EditFinished(node, answer->Cancel ? node->Text() : answer->Text, answer->Cancel);
  }
}

std::vector<TTreeNode*> THeadlessTreePeer::VisibleRows() const {
  std::vector<TTreeNode*> rows;
  for (TTreeNode* n = FView.Items()->GetFirstNode(); n; n = n->GetNextVisible()) rows.push_back(n);
  return rows;
}

// Gives -1 for a node that is not visible or not reached by the walk; callers must test for it
// before using Layout.
int THeadlessTreePeer::RowOf(TTreeNode* node) const {
  if (!node->IsVisible()) return -1;
  int row = 0;
  for (TTreeNode* n = FView.Items()->GetFirstNode(); n; n = n->GetNextVisible(), ++row) {
    if (n == node) return row;
  }
  return -1;
}

THeadlessTreePeer::Row THeadlessTreePeer::Layout(TTreeNode* node, int rowIndex) const {
  Row r{};
  r.Top = rowIndex * THeadless::RowHeight;
  // With ShowRoot and an indent of 19, a level 1 node has 2 steps: button at 19, icon at 38, label
  // at 38 + 16 + 2 = 56. The label "abc" ends at 56 + 3 * 7 + 4 = 81.
  const int steps = node->Level() + (FView.ShowRoot() ? 1 : 0);
  const int indent = FView.Indent();
  // The button sits in the last indent step, so a top-level node without ShowRoot has no room for
  // one, even with children.
  const bool button =
      FView.ShowButtons() && steps > 0 && (node->HasChildren() || node->Count() > 0);
  r.ButtonLeft = button ? (steps - 1) * indent : -1;
  int x = steps * indent;
  r.IconLeft = -1;
  if (FImageList) {
    r.IconLeft = x;
    x += THeadless::IconWidth + THeadless::IconGap;
  }
  r.LabelLeft = x;
  r.LabelRight =
      x + static_cast<int>(node->Text().size()) * THeadless::CharWidth + THeadless::LabelPadding;
  return r;
}

TRect THeadlessTreePeer::NodeRect(TTreeNode* node, bool textOnly) const {
  const int row = RowOf(node);
  if (row < 0) return {};
  const Row r = Layout(node, row);
  if (textOnly) return {r.LabelLeft, r.Top, r.LabelRight, r.Top + THeadless::RowHeight};
  return {0, r.Top, FView.ClientWidth(), r.Top + THeadless::RowHeight};
}

TTreeHit THeadlessTreePeer::HitTest(int x, int y) const {
  // Needed before the division, which rounds toward zero: y = -5 would otherwise count as row 0.
  if (y < 0 || x < 0) return {};
  const int row = y / THeadless::RowHeight;
  int index = 0;
  TTreeNode* node = FView.Items()->GetFirstNode();
  // Stops at the wanted row or runs out of nodes below the last one. A y of 40 gives 40 / 18 = 2,
  // the third row.
  while (node && index < row) {
    node = node->GetNextVisible();
    ++index;
  }
  if (!node) return {};
  const Row r = Layout(node, row);
  // The whole indent step counts as the button, not just a drawn box.
  if (r.ButtonLeft >= 0 && x >= r.ButtonLeft && x < r.ButtonLeft + FView.Indent()) {
    return {node, htOnButton};
  }
  if (r.IconLeft >= 0 && x >= r.IconLeft && x < r.IconLeft + THeadless::IconWidth) {
    return {node, htOnIcon};
  }
  if (x >= r.LabelLeft && x < r.LabelRight) return {node, htOnLabel};
  // The gap between icon and label also ends up here: with the icon at 38 and the label at 56, x =
  // 54 is htOnIndent.
  return {node, x < r.LabelLeft ? htOnIndent : htOnRight};
}

TPoint THeadlessTreePeer::ButtonPoint(TTreeNode* node) const {
  const int row = RowOf(node);
  if (row < 0) return {-1, -1};
  const Row r = Layout(node, row);
  if (r.ButtonLeft < 0) return {-1, -1};
  return {r.ButtonLeft + FView.Indent() / 2, r.Top + THeadless::RowHeight / 2};
}

TPoint THeadlessTreePeer::LabelPoint(TTreeNode* node) const {
  const int row = RowOf(node);
  if (row < 0) return {-1, -1};
  const Row r = Layout(node, row);
  // LabelPadding keeps a label with empty text 4 pixels wide, so its middle still hits the label.
  return {(r.LabelLeft + r.LabelRight) / 2, r.Top + THeadless::RowHeight / 2};
}
