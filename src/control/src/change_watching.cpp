// Following the disk: expanded folder nodes registered with the shell's
// change notification, and a change refreshing just that folder.
#include <memory>
#include <utility>
#include <vector>

#include "control/nestora.h"
#include "folder_identity.h"
#include "folder_listing.h"
#include "moved_folders.h"
#include "shell/item_id_list.h"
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

// The node's path no longer names the folder its registration follows: the
// folder was moved or deleted, and the registration has ended.
bool FollowedFolderLeft(const TShellNode* node) {
  const TFolderIdentity& followed = node->NodeInfo.WatchedFolder.Get();
  return followed.Known() && !(IdentityOnDisk(node) == followed);
}

// A folder node whose listing the user sees: expanded, or listed and found
// empty (its first entry would give it a button).
bool ShowsListing(const TTreeNode* node) {
  return node->Expanded() || (AsShellNode(node)->NodeInfo.Enumerated && node->Count() == 0);
}

// Walks down from node along path, expanding each node on the way; the
// node at its end, or nil.
TTreeNode* OpenPath(TTreeNodes& items, TTreeNode* node, const TMovedFolders::TItemPath& path) {
  TNodeWatch at(items, node);
  for (const std::string& item : path) {
    if (!at.Get()->Expanded()) {
      at.Get()->Expand(false);
      if (!at) return nullptr;
    }
    TTreeNode* child = TMovedFolders::ChildWithItem(at.Get(), item);
    if (child == nullptr) return nullptr;
    at.Reset(child);
  }
  return at.Get();
}

// Expands folder's subtree along the state's paths and selects as it says.
void Reopen(TNestora& tree, TTreeNode* folder, const TMovedFolders::TState& state) {
  TNodeWatch top(*tree.Items(), folder);
  for (const TMovedFolders::TItemPath& path : state.Expanded) {
    if (!top) return;
    if (TTreeNode* node = OpenPath(*tree.Items(), top.Get(), path)) node->Expand(false);
  }
  if (!top || !state.Selected) return;
  if (TTreeNode* node = OpenPath(*tree.Items(), top.Get(), *state.Selected)) {
    tree.SetSelected(node);
  }
}

}  // namespace

void TNestora::SetWatchChanges(bool value) {
  if (value == FWatchChanges) return;
  FWatchChanges = value;
  NoteSelectedItem();
  if (!value && FMovedFolders) FMovedFolders->Clear();
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    if (value && ShowsListing(node) && node->IsVisible()) WatchNode(AsShellNode(node));
    if (!value) UnwatchNode(AsShellNode(node), false);
  }
}

void TNestora::WatchNode(TShellNode* node) {
  // A node followed only for its button that is now listed is followed
  // in full: its changes refresh it.
  if (node && node->NodeInfo.WatchId && node->NodeInfo.WatchForButton) UnwatchNode(node, false);
  if (!FWatchChanges || !node || node->NodeInfo.WatchId || !node->NodeInfo.ShellFolder ||
      !node->AbsolutePidl() || !HandleAllocated()) {
    return;
  }
  const SHChangeNotifyEntry entry{node->AbsolutePidl(), FALSE};
  node->NodeInfo.WatchId =
      SHChangeNotifyRegister(Handle(), SHCNRF_InterruptLevel | SHCNRF_ShellLevel,
                             SHCNE_ALLEVENTS, WatchMessage, 1, &entry);
  if (!node->NodeInfo.WatchId) return;
  node->NodeInfo.WatchedFolder.Set(IdentityOnDisk(node));
  WatchChildrenWithoutButton(node);
}

void TNestora::WatchChildrenWithoutButton(TTreeNode* node) {
  const TNodeInfo& info = AsShellNode(node)->NodeInfo;
  if (!FWatchChanges || !info.WatchId || info.WatchForButton) return;
  for (TTreeNode* child = node->GetFirstChild(); child; child = child->getNextSibling()) {
    TShellNode* shellChild = AsShellNode(child);
    if (shellChild->NodeInfo.WatchId || child->HasChildren() || child->Expanded() ||
        !shellChild->HasAttribute(SFGAO_FOLDER)) {
      continue;
    }
    // Marked first: the registration must not reach the child's children.
    shellChild->NodeInfo.WatchForButton = true;
    WatchNode(shellChild);
    if (!shellChild->NodeInfo.WatchId) shellChild->NodeInfo.WatchForButton = false;
  }
}

void TNestora::GiveButtonIfFilled(TShellNode* node, LONG kinds) {
  if (!node->NodeInfo.ShellFolder) return;
  TNodeWatch self(*Items(), node);
  // The folder's own listing, not the parent's attributes, which may
  // hold what was known before the change.
  const bool filled = HoldsItems(node->NodeInfo.ShellFolder.Get());
  if (!self || !filled) return;
  // Once it has its button, expanding registers it as any folder.
  UnwatchNode(node, false);
  node->SetHasChildren(true);
  OnWatchedChange(node, kinds);
}

void TNestora::UnwatchNode(TShellNode* node, bool subtree) {
  if (node->NodeInfo.WatchId) SHChangeNotifyDeregister(node->NodeInfo.WatchId);
  node->NodeInfo.WatchId = 0;
  node->NodeInfo.WatchDeferred = false;
  node->NodeInfo.WatchForButton = false;
  node->NodeInfo.WatchedFolder.Set({});
  if (!subtree) return;
  for (TTreeNode* child = node->GetFirstChild(); child; child = child->getNextSibling()) {
    UnwatchNode(AsShellNode(child), true);
  }
}

void TNestora::RewatchSubtree(TShellNode* node) {
  UnwatchNode(node, true);
  for (TTreeNode* n = node; n && (n == node || n->HasAsParent(node)); n = n->GetNext()) {
    if (n->Expanded()) WatchNode(AsShellNode(n));
  }
}

void TNestora::KeepRenamedItems(TShellNode* node, TFolderListing& listing) {
  if (listing.Added().empty()) return;
  // What is looked for: the followed folders that went and the selected
  // item if it went, by the identities read before they went. Host
  // handlers run while a node goes: the candidates are watched.
  struct Gone {
    std::unique_ptr<TNodeWatch> node;
    TFolderIdentity identity;
    bool folder;
  };
  std::vector<Gone> gone;
  const TTreeNode* selected = Selected();
  // By position: nothing runs during the walk, and a big folder's nodes are
  // then read once each.
  for (int i = 0; i < node->Count(); ++i) {
    TTreeNode* child = node->Item(i);
    const TShellNode* shellChild = AsShellNode(child);
    if (shellChild->NodeInfo.Found) continue;
    TFolderIdentity identity = shellChild->NodeInfo.WatchedFolder.Get();
    if (!identity.Known() && child == selected && FSelectedItem.Node == selected) {
      identity = FSelectedItem.Identity;
    }
    if (!identity.Known()) continue;
    gone.push_back({std::make_unique<TNodeWatch>(*Items(), child), identity,
                    shellChild->HasAttribute(SFGAO_FOLDER)});
  }
  if (gone.empty()) return;
  // An added item's identity is read once, and only when an item of its
  // kind (folder or not) went.
  struct Added {
    TTreeNode* node;
    TFolderIdentity identity;
    bool read = false;
  };
  std::vector<Added> added;
  for (TTreeNode* child : listing.Added()) added.push_back({child, {}});
  for (const Gone& g : gone) {
    if (!*g.node) continue;
    for (Added& a : added) {
      if (a.node == nullptr || listing.Added().count(a.node) == 0) continue;  // taken or deleted
      if (AsShellNode(a.node)->HasAttribute(SFGAO_FOLDER) != g.folder) continue;
      if (!a.read) {
        a.identity = IdentityOnDisk(AsShellNode(a.node));
        a.read = true;
      }
      if (!(a.identity == g.identity)) continue;
      TakeOverRenamed(AsShellNode(g.node->Get()), AsShellNode(std::exchange(a.node, nullptr)),
                      listing);
      if (!listing.Alive()) return;
      break;
    }
  }
}

TMovedFolders& TNestora::MovedFolders() {
  if (!FMovedFolders) FMovedFolders = std::make_unique<TMovedFolders>();
  return *FMovedFolders;
}

void TNestora::HoldLeavingFolders(TShellNode* node) {
  const TTreeNode* selected = Selected();
  for (int i = 0; i < node->Count(); ++i) {
    TTreeNode* child = node->Item(i);
    const TNodeInfo& info = AsShellNode(child)->NodeInfo;
    if (info.Found) continue;
    TFolderIdentity identity = info.WatchedFolder.Get();
    if (!identity.Known() && child == selected && FSelectedItem.Node == selected) {
      identity = FSelectedItem.Identity;
    }
    if (identity.Known()) MovedFolders().NoteLeft(TMovedFolders::StateOf(child, selected, identity));
  }
}

void TNestora::NoteArrivedItems(TShellNode* node, TFolderListing& listing) {
  std::vector<std::string> added;
  added.reserve(listing.Added().size());
  for (TTreeNode* child : listing.Added()) {
    added.push_back(TMovedFolders::FirstItem(AsShellNode(child)));
  }
  MovedFolders().NoteArrived(*Items(), node, std::move(added));
}

void TNestora::ReturnMovedFolders() {
  TMovedFolders::TState state;
  TTreeNode* node = nullptr;
  // Each reopening lists folders, which may note more.
  while (FMovedFolders && FMovedFolders->TakeMatch(state, node)) Reopen(*this, node, state);
}

void TNestora::TakeOverRenamed(TShellNode* old, TShellNode* fresh, TFolderListing& listing) {
  TNodeWatch self(*Items(), old);
  LPITEMIDLIST item = std::exchange(fresh->NodeInfo.RelativePidl, nullptr);
  const std::string name = fresh->Text();
  const ULONG attributes = fresh->NodeInfo.Attributes;
  const bool expandable = fresh->HasChildren() || old->Count() > 0;
  // Host handlers run as the new node goes and may delete old too.
  fresh->Delete();
  if (!self || !listing.Alive() || old->Parent() != listing.Node()) {
    FreePidl(item);
    return;
  }
  TShellNode* parent = AsShellNode(old->Parent());
  // Kept in the place of its old name.
  listing.NoteMoved();
  old->NodeInfo.Found = true;
  old->NodeInfo.Attributes = attributes;
  // The registrations of the subtree name the old paths.
  UnwatchNode(old, true);
  FillNodeInfo(old, parent->NodeInfo.ShellFolder.Get(), item, true);
  old->SetText(name);
  old->SetHasChildren(expandable);
  SetNodeImages(old);
  RewatchSubtree(old);
  // The selected item's path changed: hosts that show it hear so.
  TTreeNode* selected = Selected();
  if (selected && (selected == old || selected->HasAsParent(old))) Change(selected);
}

void TNestora::Change(TTreeNode* node) {
  NoteSelectedItem();
  TCustomTreeView::Change(node);
}

void TNestora::NoteSelectedItem() {
  TTreeNode* selected = Selected();
  FSelectedItem = {selected, FWatchChanges && selected ? IdentityOnDisk(AsShellNode(selected))
                                                        : TFolderIdentity{}};
}

void TNestora::Expand(TTreeNode* node) {
  TCustomTreeView::Expand(node);
  if (!node || node->Deleting() || !node->Expanded()) return;
  WatchNode(AsShellNode(node));
  WatchShownBelow(node);
}

void TNestora::WatchShownBelow(TTreeNode* node) {
  if (!FWatchChanges) return;
  // The nodes below that show their listing again were let go when node
  // collapsed and missed what changed since: registered and listed anew.
  // Gathered first, since each listing may change the tree.
  std::vector<std::unique_ptr<TNodeWatch>> shown;
  for (TTreeNode* n = node->GetNext(); n && n->HasAsParent(node); n = n->GetNext()) {
    if (!AsShellNode(n)->NodeInfo.WatchId && ShowsListing(n) && n->IsVisible()) {
      shown.push_back(std::make_unique<TNodeWatch>(*Items(), n));
    }
  }
  for (const auto& watch : shown) {
    if (!*watch) continue;
    TShellNode* n = AsShellNode(watch->Get());
    WatchNode(n);
    if (n->NodeInfo.WatchId) UpdateSubNodes(n, false);
  }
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
  // The parent's registration tells a move or deletion of the folder.
  if (node->NodeInfo.WatchForButton) return GiveButtonIfFilled(node, kinds);
  // The node's own folder moved or went: the parent's listing tells a
  // rename (the node keeps its subtree) from a deletion; listing the node
  // would only empty it.
  TShellNode* target = node;
  if ((kinds & (SHCNE_RENAMEFOLDER | SHCNE_RMDIR)) && node->Parent() &&
      FollowedFolderLeft(node)) {
    target = AsShellNode(node->Parent());
  }
  if (EditingChildOf(*this, target)) {
    target->NodeInfo.WatchDeferred = true;
    FWatchDeferred = true;
    return;
  }
  TNodeWatch self(*Items(), target);
  TNodeWatch first(*Items(), node);
  UpdateSubNodes(target, false);
  ReturnMovedFolders();
  // Another folder now stands under the node's name: it is followed anew.
  if (first && target != node && AsShellNode(first.Get())->NodeInfo.WatchId == id) {
    TShellNode* again = AsShellNode(first.Get());
    UnwatchNode(again, false);
    WatchNode(again);
    UpdateSubNodes(again, false);
  }
  if (self) OnWatchedChange(AsShellNode(self.Get()), kinds);
}

void TNestora::RunDeferredRefreshes() {
  FWatchDeferred = false;
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    TShellNode* shellNode = AsShellNode(node);
    if (!shellNode->NodeInfo.WatchDeferred) continue;
    shellNode->NodeInfo.WatchDeferred = false;
    // The refresh may change the tree: start the walk again after it.
    UpdateSubNodes(shellNode, false);
    ReturnMovedFolders();
    RunDeferredRefreshes();
    return;
  }
}
