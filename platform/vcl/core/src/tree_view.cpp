/*
 * Ties the node collection to its window peer and to the event handlers. The peer observes the
 * nodes from CreateWnd to DestroyWnd, so model changes reach it as notices, while options and
 * image lists are passed to it directly. Selecting and editing follow one path: check the node,
 * ask the handler for leave, change the state, then report the result. Handlers may delete the
 * very node in question, so a TNodeWatch is tested after such calls before the node is used again.
 */
#include <algorithm>

#include "vcl/tree_view.h"

#include "vcl/peer.h"

const TClassInfo& TCustomTreeView::StaticClass() {
  static const TClassInfo info = TClassInfo::Make<TCustomTreeView>(
      "TCustomTreeView", &TWinControl::StaticClass(), [](auto& b) {
        using V = TCustomTreeView;
        b.Declare("ShowButtons", &V::ShowButtons, &V::SetShowButtons).Default(true);
        b.Declare("BorderStyle", &V::BorderStyle, &V::SetBorderStyle).Default(bsSingle);
        b.Declare("ShowLines", &V::ShowLines, &V::SetShowLines).Default(true);
        b.Declare("ShowRoot", &V::ShowRoot, &V::SetShowRoot).Default(true);
        b.Declare("StateImages", &V::StateImages, &V::SetStateImages);
        b.Declare("ReadOnly", &V::ReadOnly, &V::SetReadOnly).Default(false);
        b.Declare("RightClickSelect", &V::RightClickSelect, &V::SetRightClickSelect).Default(false);
        b.Declare("HideSelection", &V::HideSelection, &V::SetHideSelection).Default(true);
        b.Declare("Indent", &V::Indent, &V::SetIndent);
        b.Declare("OnEditing", &V::OnEditing);
        b.Declare("OnEdited", &V::OnEdited);
        b.Declare("OnExpanding", &V::OnExpanding);
        b.Declare("OnExpanded", &V::OnExpanded);
        b.Declare("OnCollapsing", &V::OnCollapsing);
        b.Declare("OnCompare", &V::OnCompare);
        b.Declare("OnCollapsed", &V::OnCollapsed);
        b.Declare("OnChanging", &V::OnChanging);
        b.Declare("OnChange", &V::OnChange);
        b.Declare("OnDeletion", &V::OnDeletion);
        b.Declare("OnGetImageIndex", &V::OnGetImageIndex);
        b.Declare("OnGetSelectedIndex", &V::OnGetSelectedIndex);
      });
  return info;
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), FNodes(std::make_unique<TTreeNodes>(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

// DestroyHandle has to run here, while the nodes still exist and this class's DestroyWnd still
// applies: that reads the edited node's text and takes the peer off the observer list. In the base
// destructor the override would no longer be reached.
TCustomTreeView::~TCustomTreeView() {
  BeginDestroying();
  // The widget goes first, so it is not told of every node.
  DestroyHandle();
  FSelected = nullptr;
  FEditingNode = nullptr;
  FNodes.reset();
}

// The node is bound to FNodes, which InternalAdd checks before taking it over.
std::unique_ptr<TTreeNode> TCustomTreeView::CreateNode() {
  return std::make_unique<TTreeNode>(FNodes.get());
}

// Null while there is no window. The cast relies on CreatePeer below having made the peer.
TTreeViewPeer* TCustomTreeView::TreePeer() const { return static_cast<TTreeViewPeer*>(Peer()); }

std::unique_ptr<TWindowPeer> TCustomTreeView::CreatePeer() {
  return BackEnd().CreateTreeViewPeer(*this);
}

void TCustomTreeView::CreateWnd() {
  TWinControl::CreateWnd();
  // The peer exists only after the base call above.
  FNodes->AddObserver(TreePeer());
}

// A running edit ends as cancelled, so OnEdited is not called. The peer leaves the observers
// before the base destroys it, or the next notice would go to a freed object.
void TCustomTreeView::DestroyWnd() {
  if (FEditingNode) EditFinished(FEditingNode, FEditingNode->Text(), true);
  if (TreePeer()) FNodes->RemoveObserver(TreePeer());
  TWinControl::DestroyWnd();
}

// Null clears the selection; a node of another tree is ignored. OnChanging can refuse, and
// OnChange comes last, once state and observers agree.
void TCustomTreeView::SetSelected(TTreeNode* node) {
  if (node == FSelected) return;
  if (node && node->Owner() != FNodes.get()) return;
  TNodeWatch target(*FNodes, node);
  if (!CanChange(node)) return;
  if (node && !target) return;  // the handler deleted it
  // Read after OnChanging, whose handler may itself have changed the selection.
  TTreeNode* old = FSelected;
  FSelected = node;
  FNodes->Notify([&](TTreeNodesObserver& o) { o.SelectionChanged(old, node); });
  if (node && node->IsVisible() && TreePeer()) TreePeer()->ScrollIntoView(node);
  Change(node);
}

// Called by RemoveChildren when the leaving nodes are marked FDeleting but still linked, so
// parents and indices can be used here.
void TCustomTreeView::NodesLeaving(TTreeNode* parent, const std::vector<TTreeNode*>& tops) {
  TTreeNode* container = parent ? parent : FNodes->FRoot.get();
  const auto& siblings = container->Children();
  // Where among tops the child of container that n is in stands; -1 when
  // n is in none of them.
  auto topOf = [&](TTreeNode* n) -> std::ptrdiff_t {
    while (n && n->FParent != container) n = n->FParent;
    if (!n) return -1;
    // The search can land on a neighbour, hence the comparison with n: with tops at 1 and 4, a
    // node at 3 finds the one at 4 and gives -1.
    const auto it = std::lower_bound(tops.begin(), tops.end(), n->Index(),
                                     [](TTreeNode* t, int i) { return t->Index() < i; });
    return it != tops.end() && *it == n ? it - tops.begin() : -1;
  };
  if (FEditingNode && topOf(FEditingNode) >= 0) {
    if (TreePeer()) TreePeer()->CancelEdit();
    FEditingNode = nullptr;
  }
  const std::ptrdiff_t at = FSelected ? topOf(FSelected) : -1;
  if (at < 0) return;
  // As the window system's tree does: the next sibling that stays, else
  // the previous one, else the parent takes the selection. Siblings an
  // outer deletion is taking are passed over too. It cannot be refused, so
  // OnChanging is not asked.
  const int index = tops[static_cast<std::size_t>(at)]->Index();
  const auto going = [&](int i) { return siblings[static_cast<std::size_t>(i)]->FDeleting; };
  // With children 0 to 4, the selection in 1 and both 1 and 2 going, after stops at 3. If 3 and 4
  // go too, it reaches 5, the list's size, and child 0 is taken. With no sibling left the parent
  // is selected, or nothing at the top level.
  int after = index + 1;
  while (static_cast<std::size_t>(after) < siblings.size() && going(after)) ++after;
  int before = index - 1;
  while (before >= 0 && going(before)) --before;
  TTreeNode* next = parent;
  if (static_cast<std::size_t>(after) < siblings.size()) {
    next = siblings[static_cast<std::size_t>(after)];
  } else if (before >= 0) {
    next = siblings[static_cast<std::size_t>(before)];
  }
  TTreeNode* old = FSelected;
  FSelected = next;
  FNodes->Notify([&](TTreeNodesObserver& o) { o.SelectionChanged(old, next); });
  // A view being destroyed changes its selection without calling OnChange.
  if (!Destroying()) Change(next);
}

// The hit test belongs to the peer, so asking creates the window if there is none.
TTreeHit TCustomTreeView::GetHitTestInfoAt(int x, int y) {
  HandleNeeded();
  return TreePeer()->HitTest(x, y);
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) {
  const TTreeHit hit = GetHitTestInfoAt(x, y);
  return hit.OnItem() ? hit.Node : nullptr;
}

// Returns true only once the peer has been told to edit. An edit already running is cancelled
// first, even if OnEditing then refuses the new one.
bool TCustomTreeView::StartEdit(TTreeNode* node) {
  if (!node || node->Owner() != FNodes.get() || node->Deleting()) return false;
  if (FReadOnly) return false;
  HandleNeeded();
  if (FEditingNode) EditFinished(FEditingNode, FEditingNode->Text(), true);
  TNodeWatch target(*FNodes, node);
  if (!CanEdit(node) || !target) return false;
  FEditingNode = node;
  TreePeer()->StartEdit(node);
  return true;
}

void TCustomTreeView::EditFinished(TTreeNode* node, const std::string& text, bool cancelled) {
  // Reports for a node that is not being edited, such as a second one for the same edit, are
  // dropped.
  if (!node || node != FEditingNode) return;
  // Cleared before Edit, so an OnEdited handler that starts another edit does not find this one
  // still running.
  FEditingNode = nullptr;
  if (!cancelled) Edit(node, text);
}

// A list set by message takes precedence over the StateImages component.
HIMAGELIST TCustomTreeView::StateImageListHandle() const {
  if (FStateImageList) return FStateImageList;
  return FStateImages ? FStateImages->Handle() : nullptr;
}

void TCustomTreeView::OptionsChanged() {
  if (TreePeer()) TreePeer()->OptionsChanged();
}

// This and the following option setters leave the peer alone when the value is unchanged.
void TCustomTreeView::SetShowButtons(bool value) {
  if (value == FShowButtons) return;
  FShowButtons = value;
  OptionsChanged();
}

void TCustomTreeView::SetShowLines(bool value) {
  if (value == FShowLines) return;
  FShowLines = value;
  OptionsChanged();
}

void TCustomTreeView::SetShowRoot(bool value) {
  if (value == FShowRoot) return;
  FShowRoot = value;
  OptionsChanged();
}

void TCustomTreeView::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  OptionsChanged();
}

void TCustomTreeView::SetHideSelection(bool value) {
  if (value == FHideSelection) return;
  FHideSelection = value;
  OptionsChanged();
}

void TCustomTreeView::SetIndent(int value) {
  // A negative indent is ignored and the old one stays.
  if (value == FIndent || value < 0) return;
  FIndent = value;
  OptionsChanged();
}

void TCustomTreeView::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  OptionsChanged();
}

// The free notification moves from the old list to the new one, so that Notification can drop the
// reference when the list is destroyed.
void TCustomTreeView::SetStateImages(TCustomImageList* value) {
  if (value == FStateImages) return;
  if (FStateImages) FStateImages->RemoveFreeNotification(this);
  FStateImages = value;
  if (value) value->FreeNotification(this);
  if (TreePeer()) TreePeer()->SetImageList(FImageList, StateImageListHandle());
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FStateImages) SetStateImages(nullptr);
}

// Setting a list returns the handle it replaces, which is not freed here. A WParam other than
// TVSIL_STATE means the normal list.
void TCustomTreeView::WndProc(TMessage& message) {
  switch (message.Msg) {
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = message.WParam == TVSIL_STATE ? FStateImageList : FImageList;
      message.Result = reinterpret_cast<LRESULT>(slot);
      slot = reinterpret_cast<HIMAGELIST>(message.LParam);
      if (TreePeer()) TreePeer()->SetImageList(FImageList, StateImageListHandle());
      return;
    }
    // Reports handles set by message; the StateImages component is not consulted.
    case TVM_GETIMAGELIST:
      message.Result =
          reinterpret_cast<LRESULT>(message.WParam == TVSIL_STATE ? FStateImageList : FImageList);
      return;
    default:
      TWinControl::WndProc(message);
  }
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
  // Starts as true, so a handler must clear it to refuse. The other Can methods work the same way.
  bool allow = true;
  OnExpanding(this, node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* node) { OnExpanded(this, node); }

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
  bool allow = true;
  OnCollapsing(this, node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* node) { OnCollapsed(this, node); }

bool TCustomTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  OnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) { OnChange(this, node); }

bool TCustomTreeView::CanEdit(TTreeNode* node) {
  bool allow = true;
  OnEditing(this, node, allow);
  return allow;
}

std::size_t TCustomTreeView::EditSelection(TTreeNode* node) { return node->Text().size(); }

// The handler works on the copy s and may change it; what it leaves there becomes the node's text,
// unless the handler deleted the node.
void TCustomTreeView::Edit(TTreeNode* node, const std::string& text) {
  std::string s = text;
  TNodeWatch target(*FNodes, node);
  OnEdited(this, node, s);
  if (target) node->SetText(s);
}

// Only fires the event; RemoveChildren frees the node later.
void TCustomTreeView::Delete(TTreeNode* node) { OnDeletion(this, node); }

void TCustomTreeView::GetImageIndex(TTreeNode* node) { OnGetImageIndex(this, node); }

void TCustomTreeView::GetSelectedIndex(TTreeNode* node) { OnGetSelectedIndex(this, node); }

// An OnCompare handler decides alone, and 0 stands if it sets nothing. Otherwise lower-cased texts
// are compared, so "Apple" and "apple" are equal.
int TCustomTreeView::Compare(TTreeNode* node1, TTreeNode* node2, std::intptr_t data) {
  if (OnCompare) {
    int result = 0;
    OnCompare(this, node1, node2, data, result);
    return result;
  }
  const std::string a = AnsiLowerCase(node1->Text());
  const std::string b = AnsiLowerCase(node2->Text());
  return a < b ? -1 : (b < a ? 1 : 0);
}
