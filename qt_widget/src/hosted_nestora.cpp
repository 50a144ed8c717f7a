/*
 * Passes the control's selection changes, activations and context-menu requests on to the widget
 * that hosts it. The control's own handling still runs in each override, and paths leave here in
 * Windows style.
 */
#include "hosted_nestora.h"

#include "qt_widget/nestora_tree_widget.h"

THostedNestora::THostedNestora(NestoraTreeWidget& host) : TNestora(nullptr), FHost(host) {}

std::string THostedNestora::PathOf(TTreeNode* node) {
  auto* shellNode = dynamic_cast<TShellNode*>(node);
  return shellNode ? shellNode->GetNodePath() : std::string();
}

void THostedNestora::Change(TTreeNode* node) {
  TNestora::Change(node);
  FHost.SelectionChanged();
}

void THostedNestora::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TNestora::MouseDown(button, shift, x, y);
  if (button != mbLeft || !shift.Contains(ssDouble)) return;
  if (TTreeNode* node = GetNodeAt(x, y)) FHost.Activated(PathOf(node));
}

void THostedNestora::KeyDown(WORD& key, TShiftState shift) {
  TNestora::KeyDown(key, shift);
  // Tested after the control's handling, which gets key by reference and may change it.
  if (key == VK_RETURN && Selected() && !IsEditing()) FHost.Activated(PathOf(Selected()));
}

void THostedNestora::WMContextMenu(TMessage& message) {
  TPoint p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  TTreeNode* node = nullptr;
  if (p.X == -1 && p.Y == -1) {
    // From the keyboard: the selected node's label, in its middle.
    node = Selected();
    const TRect r = node ? node->DisplayRect(true) : ClientRect();
    p = ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  } else {
    const TPoint client = ScreenToClient(p);
    node = GetNodeAt(client.X, client.Y);
  }
  // The host is told before the control's menu runs, because a command chosen there may remove the
  // node whose path is read here.
  FHost.ContextMenuAsked(PathOf(node), QPoint(p.X, p.Y));
  TNestora::WMContextMenu(message);
}
