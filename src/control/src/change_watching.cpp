// Following the disk: expanded folder nodes registered with the shell's
// change notification, and a change refreshing just that folder.
#include "control/nestora.h"
#include "shellapi/change_notify.h"
#include "vcl/messages.h"

namespace {

// The node registered under id; nil when it is gone.
TShellNode* WatchedNode(TTreeNodes& items, ULONG id) {
  for (TTreeNode* node = items.GetFirstNode(); node; node = node->GetNext()) {
    if (AsShellNode(node)->NodeInfo.WatchId == id) return AsShellNode(node);
  }
  return nullptr;
}

// A label editor is open on one of node's children.
bool EditingChildOf(const TNestora& tree, const TTreeNode* node) {
  const TTreeNode* editing = tree.EditingNode();
  return editing && editing->Parent() == node;
}

}  // namespace

void TNestora::SetWatchChanges(bool value) {
  if (value == FWatchChanges) return;
  FWatchChanges = value;
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    if (value && node->Expanded()) WatchNode(AsShellNode(node));
    if (!value) UnwatchNode(AsShellNode(node), false);
  }
}

void TNestora::WatchNode(TShellNode* node) {
  if (!FWatchChanges || !node || node->NodeInfo.WatchId || !node->NodeInfo.ShellFolder ||
      !node->NodeInfo.AbsolutePidl || !HandleAllocated()) {
    return;
  }
  const SHChangeNotifyEntry entry{node->NodeInfo.AbsolutePidl, FALSE};
  node->NodeInfo.WatchId =
      SHChangeNotifyRegister(Handle(), SHCNRF_InterruptLevel | SHCNRF_ShellLevel,
                             SHCNE_ALLEVENTS, WatchMessage, 1, &entry);
}

void TNestora::UnwatchNode(TShellNode* node, bool subtree) {
  if (node->NodeInfo.WatchId) SHChangeNotifyDeregister(node->NodeInfo.WatchId);
  node->NodeInfo.WatchId = 0;
  node->NodeInfo.WatchDeferred = false;
  if (!subtree) return;
  for (TTreeNode* child = node->GetFirstChild(); child; child = child->getNextSibling()) {
    UnwatchNode(AsShellNode(child), true);
  }
}

void TNestora::Expand(TTreeNode* node) {
  TCustomTreeView::Expand(node);
  if (node && !node->Deleting() && node->Expanded()) WatchNode(AsShellNode(node));
}

void TNestora::Collapse(TTreeNode* node) {
  TCustomTreeView::Collapse(node);
  if (node && !node->Deleting() && !node->Expanded()) UnwatchNode(AsShellNode(node), true);
}

void TNestora::WndProc(TMessage& message) {
  if (message.Msg == WatchMessage) {
    WatchedChange(static_cast<ULONG>(message.WParam), static_cast<LONG>(message.LParam));
    message.Result = 0;
  } else {
    TCustomTreeView::WndProc(message);
  }
  if (FWatchDeferred && !IsEditing()) RunDeferredRefreshes();
}

void TNestora::WatchedChange(ULONG id, LONG kinds) {
  if (!FWatchChanges || id == 0) return;
  TShellNode* node = WatchedNode(*Items(), id);
  if (!node) return;  // let go since the message was posted
  if (EditingChildOf(*this, node)) {
    node->NodeInfo.WatchDeferred = true;
    FWatchDeferred = true;
    return;
  }
  TNodeWatch self(*Items(), node);
  UpdateSubNodes(node, false);
  if (self) OnWatchedChange(node, kinds);
}

void TNestora::RunDeferredRefreshes() {
  FWatchDeferred = false;
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    TShellNode* shellNode = AsShellNode(node);
    if (!shellNode->NodeInfo.WatchDeferred) continue;
    shellNode->NodeInfo.WatchDeferred = false;
    // The refresh may change the tree: start the walk again after it.
    UpdateSubNodes(shellNode, false);
    RunDeferredRefreshes();
    return;
  }
}
