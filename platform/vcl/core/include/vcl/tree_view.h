// The tree view: TTreeNode, TTreeNodes and TCustomTreeView. The node model
// here is the truth; the back end's widget mirrors it through the
// TTreeNodesObserver calls and never changes it on its own. User input
// arrives as messages (Perform): the view's DefaultHandler hit-tests
// through the peer and expands (always asking CanExpand first), collapses,
// selects and opens the label editor the way the window system's tree does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/controls.h"
#include "vcl/events.h"
#include "vcl/img_list.h"
#include "vcl/tree_observer.h"
#include "vcl/vcl_api.h"
#include "winapi/types.h"

NESTORA_VCL_API_BEGIN

class TCustomTreeView;
class TTreeNodes;
class TTreeViewPeer;

// A comparison for CustomSort: negative when node1 goes first, positive
// when node2 does, 0 keeps their order (the sort is stable and copes with
// comparisons that are not consistent).
using TTVCompare = std::function<int(TTreeNode* node1, TTreeNode* node2, std::intptr_t data)>;

class TTreeNode {
 public:
  // Nodes are made by TCustomTreeView::CreateNode and owned by owner.
  explicit TTreeNode(TTreeNodes* owner);
  // Subclasses free their data here; the node is out of the tree by then.
  virtual ~TTreeNode();
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeNodes* Owner() const { return FOwner; }
  TCustomTreeView* TreeView() const;

  // nullptr for a top-level node.
  TTreeNode* Parent() const;
  // 0 for a top-level node.
  int Level() const;
  // Position among its siblings.
  int Index() const {
    if (FParent && FIndex >= FParent->FChildren->Indexed) FParent->Renumber();
    return FIndex;
  }
  int Count() const { return FChildren ? static_cast<int>(FChildren->Items.size()) : 0; }
  TTreeNode* Item(int index) const { return Children().at(static_cast<std::size_t>(index)); }
  TTreeNode* operator[](int index) const { return Item(index); }
  TTreeNode* GetFirstChild() const;
  TTreeNode* GetLastChild() const;
  // The sibling after / before child, which must be a child of this node.
  TTreeNode* GetNextChild(TTreeNode* child) const;
  TTreeNode* GetPrevChild(TTreeNode* child) const;
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // Pre-order neighbours over the whole tree.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  // Neighbours among the rows a user sees (under expanded parents).
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  bool HasAsParent(const TTreeNode* node) const;
  // Every ancestor is expanded.
  bool IsVisible() const;

  std::string Text() const { return std::string(TextView()); }
  std::string_view TextView() const;
  void SetText(const std::string& text);
  // The same without a string of the caller's: the label copies the text.
  void SetText(std::string_view text);
  void SetText(const char* text) { SetText(std::string_view(text)); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index);
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int index);
  // -1 for no overlay.
  int OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(int index);
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int index);
  void* Data() const { return FData; }
  void SetData(void* data) { FData = data; }

  // The expand button: set when a child is added, and settable for nodes
  // whose children are not made yet; deleting children leaves it alone. An
  // expanded node left with neither children nor button closes (silently).
  bool HasChildren() const { return FHasChildren; }
  void SetHasChildren(bool value);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value);
  // Asks the view's CanExpand (also when already expanded) for a node with
  // children or the expand button; with recurse, then each descendant in
  // turn, including those the expansion just made.
  void Expand(bool recurse);
  void Collapse(bool recurse);

  bool Selected() const;
  void SetSelected(bool value);
  bool Deleting() const { return FDeleting; }

  // This node with its subtree.
  void Delete();
  void DeleteChildren();
  // These of its children, with their subtrees, in one pass over the
  // children however many go and wherever they stand. Nodes that are not
  // its children, or are being deleted already, are passed over.
  void DeleteChildren(std::span<TTreeNode* const> children);

  // Opens the label editor when the view allows it (not ReadOnly, CanEdit);
  // false when refused.
  bool EditText();
  void EndEdit(bool cancel);
  // The node's row, or with textOnly its label, in client coordinates;
  // empty for a node that is not shown.
  TRect DisplayRect(bool textOnly) const;

  // Orders the children (with recurse every level below too). Without a
  // comparison the view's OnCompare decides, or else the texts.
  bool CustomSort(const TTVCompare& compare, std::intptr_t data, bool recurse = false);
  bool AlphaSort(bool recurse = false) { return CustomSort(nullptr, 0, recurse); }
  // The order CustomSort gives children that stand in it already but for
  // the strays (any of the children, in any order; others and repeats are
  // passed over), in about S log(N/S) comparisons of the S strays with the
  // N children rather than N. Only the strays are compared.
  bool CustomSortStrays(const TTVCompare& compare, std::intptr_t data,
                        std::span<TTreeNode* const> strays);

  // Nodes (of any subclass) come from a pool of same-sized blocks: no heap
  // header per node, and a folder listed again reuses the same memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* node, std::size_t size, std::align_val_t alignment) noexcept;

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;

  void ExpandItem(bool expand);
  void Changed(TNodeChange what);
  void CollapseIfEmpty();
  // Children from position first on have moved: their cached indexes are
  // recomputed lazily on the next read, so deleting many children renumbers
  // once, not once per deletion.
  void ChildrenMoved(std::size_t first) const;
  // The children in the order sorted, told to the observers as one reorder
  // when it differs from theirs.
  void TakeChildOrder(std::vector<TTreeNode*> sorted);
  // Recomputes the cached indexes of the children from FIndexedChildren on.
  void Renumber() const;

  // Made with the first child: most nodes (files) never have one.
  struct TChildList {
    std::vector<TTreeNode*> Items;
    mutable int Indexed = 0;  // children below this have their index right
  };
  const std::vector<TTreeNode*>& Children() const;
  std::vector<TTreeNode*>& OwnChildren();
  // Sets the label without telling anyone.
  void AssignText(std::string_view text);

  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;  // the collection's hidden root for top-level nodes
  std::unique_ptr<TChildList> FChildren;
  // The label in a block of the node pool: its length (7 bits a byte, the
  // high bit set on all but the last), then its bytes; nullptr when empty.
  char* FText = nullptr;
  void* FData = nullptr;
  mutable int FIndex = 0;
  int FImageIndex = -1;
  int FSelectedIndex = -1;
  int FOverlayIndex = -1;
  int FStateIndex = -1;
  bool FHasChildren = false;
  bool FExpanded = false;
  // One byte for both: another would grow every node by 8, and a derived
  // node's first member would no longer fit in the tail padding.
  bool FDeleting : 1 = false;
  bool FDeletionTold : 1 = false;  // OnDeletion has been raised for it
};

// The nodes of one tree view. Every change is told to the observers.
class TTreeNodes {
 public:
  explicit TTreeNodes(TCustomTreeView* owner);
  // Frees every node; no events.
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  TCustomTreeView* Owner() const { return FOwner; }
  // Every node of the tree.
  int Count() const { return FCount; }
  TTreeNode* GetFirstNode() const;
  // The index-th node in pre-order (walks the tree).
  TTreeNode* Item(int index) const;
  TTreeNode* operator[](int index) const { return Item(index); }
  int TopLevelCount() const { return FRoot->Count(); }
  TTreeNode* TopLevelItem(int index) const { return FRoot->Item(index); }

  // A new last sibling of sibling (top level for nullptr).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
  // A new first sibling of sibling.
  TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
  // A new last / first child of parent (top level for nullptr).
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
  TTreeNode* AddChild(TTreeNode* parent, std::string_view text);
  TTreeNode* AddChild(TTreeNode* parent, const char* text) {
    return AddChild(parent, std::string_view(text));
  }
  TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
  TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
  // A new node just before sibling (last at the top level for nullptr).
  TTreeNode* Insert(TTreeNode* sibling, const std::string& text);

  void Delete(TTreeNode* node) { node->Delete(); }
  void Clear();

  // Brackets nest; observers see each call with the new depth.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void AddObserver(TTreeNodesObserver* observer);
  void RemoveObserver(TTreeNodesObserver* observer);

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  friend class TNodeWatch;

  TTreeNode* InternalAdd(TTreeNode* parent, int index, std::string_view text, void* data);
  void DeleteRange(TTreeNode* parent, int first, int last);
  // tops: distinct children of parent, none being deleted, by position.
  void RemoveChildren(TTreeNode* parent, std::vector<TTreeNode*> tops);
  // Takes tops (by position now) out of parent's children and tells it.
  void DetachChildren(TTreeNode* parent, const std::vector<TTreeNode*>& tops);
  void FreeSubtree(TTreeNode* node);
  void NodeGone(TTreeNode* node);
  template <class F>
  void Notify(F f) {
    for (std::size_t i = 0; i < FObservers.size(); ++i) f(*FObservers[i]);
  }

  TCustomTreeView* FOwner;
  std::unique_ptr<TTreeNode> FRoot;
  int FCount = 0;
  int FUpdateCount = 0;
  std::vector<TTreeNodesObserver*> FObservers;
  std::vector<class TNodeWatch*> FWatches;
};

// Holds a BeginUpdate/EndUpdate bracket for its scope, also when the scope
// is left by an exception.
class TTreeNodesUpdate {
 public:
  explicit TTreeNodesUpdate(TTreeNodes& nodes) : FNodes(nodes) { FNodes.BeginUpdate(); }
  ~TTreeNodesUpdate() { FNodes.EndUpdate(); }
  TTreeNodesUpdate(const TTreeNodesUpdate&) = delete;
  TTreeNodesUpdate& operator=(const TTreeNodesUpdate&) = delete;

 private:
  TTreeNodes& FNodes;
};

// A reference to a node that turns nullptr when the node is deleted; for
// code that calls out (events, listings) and goes on with a node after.
class TNodeWatch {
 public:
  TNodeWatch(TTreeNodes& nodes, TTreeNode* node) : FNodes(nodes), FNode(node) {
    FNodes.FWatches.push_back(this);
  }
  // Watches mostly end in the reverse order of their making.
  ~TNodeWatch() {
    if (FNodes.FWatches.back() == this) {
      FNodes.FWatches.pop_back();
    } else {
      Unlink();
    }
  }
  TNodeWatch(const TNodeWatch&) = delete;
  TNodeWatch& operator=(const TNodeWatch&) = delete;
  TTreeNode* Get() const { return FNode; }
  // Watches another node (of the same collection).
  void Reset(TTreeNode* node) { FNode = node; }
  explicit operator bool() const { return FNode != nullptr; }

 private:
  friend class TTreeNodes;
  void Unlink();
  TTreeNodes& FNodes;
  TTreeNode* FNode;
};

enum THitTest { htNowhere, htOnIndent, htOnButton, htOnStateIcon, htOnIcon, htOnLabel, htOnRight };
struct TTreeHit {
  TTreeNode* Node = nullptr;
  THitTest Part = htNowhere;
  // On the icon, label or state icon.
  bool OnItem() const { return Part == htOnIcon || Part == htOnLabel || Part == htOnStateIcon; }
};

using TTVChangingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVChangedEvent = TEvent<TObject*, TTreeNode*>;
using TTVEditingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVEditedEvent = TEvent<TObject*, TTreeNode*, std::string&>;
using TTVExpandingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVCollapsingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVExpandedEvent = TEvent<TObject*, TTreeNode*>;
using TTVCompareEvent = TEvent<TObject*, TTreeNode*, TTreeNode*, std::intptr_t, int&>;

// Declares (without publishing) the tree-view properties; a derived view
// publishes the ones it shows (see vcl/properties.h).
class TCustomTreeView : public TWinControl {
  VCL_CLASS(TCustomTreeView)
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  // Frees the nodes without events.
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return FNodes.get(); }

  TTreeNode* Selected() const { return FSelected; }
  // Asks CanChange (OnChanging), then raises Change (OnChange); a shown
  // node is scrolled into view.
  void SetSelected(TTreeNode* node);

  // The node whose icon or label is at the client point; nullptr if none.
  TTreeNode* GetNodeAt(int x, int y);
  TTreeHit GetHitTestInfoAt(int x, int y);

  bool IsEditing() const { return FEditingNode != nullptr; }
  TTreeNode* EditingNode() const { return FEditingNode; }
  // The back end ends the label editor: commit with the text typed, or
  // cancel. A commit raises Edit (OnEdited), which sets the label.
  void EditFinished(TTreeNode* node, const std::string& text, bool cancelled);

  // The image list installed by TVM_SETIMAGELIST (nullptr: no icons).
  HIMAGELIST ImageListHandle() const { return FImageList; }
  HIMAGELIST StateImageListHandle() const;

  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool value);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool value);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool RightClickSelect() const { return FRightClickSelect; }
  void SetRightClickSelect(bool value) { FRightClickSelect = value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* value);

  TTreeViewPeer* TreePeer() const;

  // Characters typed this close together make one type-ahead search.
  static constexpr std::uint64_t TypeAheadPauseMs = 1000;

  // Dynamic methods. The view and the back ends call them; a derived view
  // overrides them (its CanExpand replaces the base's answer).
  // OnExpanding; the answer allows the expansion.
  virtual bool CanExpand(TTreeNode* node);
  // OnExpanded, after a node expanded.
  virtual void Expand(TTreeNode* node);
  virtual bool CanCollapse(TTreeNode* node);
  virtual void Collapse(TTreeNode* node);
  // OnChanging, before the selection moves to node.
  virtual bool CanChange(TTreeNode* node);
  // OnChange, after the selection moved (or for a changed node).
  virtual void Change(TTreeNode* node);
  // OnEditing, before the label editor opens.
  virtual bool CanEdit(TTreeNode* node);
  // How much of node's label the opening editor selects, in bytes from
  // the start: here the whole label.
  virtual std::size_t EditSelection(TTreeNode* node);
  // A committed label edit: OnEdited may change text; the node then gets it.
  virtual void Edit(TTreeNode* node, const std::string& text);
  // OnDeletion, for each node about to go.
  virtual void Delete(TTreeNode* node);
  // OnGetImageIndex / OnGetSelectedIndex; peers call them before they
  // read a node's images.
  virtual void GetImageIndex(TTreeNode* node);
  virtual void GetSelectedIndex(TTreeNode* node);
  // OnCompare, else the texts (case ignored).
  virtual int Compare(TTreeNode* node1, TTreeNode* node2, std::intptr_t data);

  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVCompareEvent OnCompare;
  TTVExpandedEvent OnCollapsed;
  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandedEvent OnDeletion;
  TTVExpandedEvent OnGetImageIndex;
  TTVExpandedEvent OnGetSelectedIndex;

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

 protected:
  // The node factory: a new node for the collection to own. Override to
  // make nodes of a subclass.
  virtual std::unique_ptr<TTreeNode> CreateNode();
  void CreateWnd() override;
  void DestroyWnd() override;
  std::unique_ptr<TWindowPeer> CreatePeer() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // An automatic drag starts on a node's icon or label only.
  bool CanAutoDrag(int x, int y) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;

  bool StartEdit(TTreeNode* node);
  // Before the children tops of parent (by position) go: the editor
  // closes and the selection leaves them.
  void NodesLeaving(TTreeNode* parent, const std::vector<TTreeNode*>& tops);
  void OptionsChanged();
  void MouseInput(TMessage& message);
  void KeyInput(TMessage& message);
  // Type-ahead: the next visible node whose text starts with what was
  // typed since the last pause of TypeAheadPauseMs, case ignored.
  void CharInput(unsigned char c);

  std::unique_ptr<TTreeNodes> FNodes;
  TTreeNode* FSelected = nullptr;
  TTreeNode* FEditingNode = nullptr;
  HIMAGELIST FImageList = nullptr;
  HIMAGELIST FStateImageList = nullptr;
  bool FShowButtons = true;
  bool FShowLines = true;
  bool FShowRoot = true;
  bool FReadOnly = false;
  bool FRightClickSelect = false;
  bool FHideSelection = true;
  int FIndent = 19;
  TBorderStyle FBorderStyle = bsSingle;
  TCustomImageList* FStateImages = nullptr;
  std::string FTyped;
  std::uint64_t FLastTyped = 0;
};

// Bytes of the chunks the nodes and their labels are carved from, mapped
// apart from the heap (0 where they come from the heap, as under the
// address sanitizer): what a node costs beyond the heap's count.
std::size_t TreeNodeChunkBytes();

NESTORA_VCL_API_END
