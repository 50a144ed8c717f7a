/*
 * Implements the nodes of a tree: compact label storage, walks over the tree, expanding and
 * collapsing, deletion, and stable sorting of children. A node keeps its children in a list made
 * on demand, and the children's cached indexes are marked stale by ChildrenMoved and repaired by
 * Renumber. Top nodes hang under a hidden root that Parent does not reveal. Changes reach the
 * owner's observers through Notify, and the view is asked before a node opens or closes. A node
 * may go away while the view is being asked, so ExpandItem and Expand hold TNodeWatch objects
 * across those calls.
 */
#include <algorithm>
#include <cstring>

#include "block_pool.h"
#include "vcl/peer.h"
#include "vcl/tree_view.h"

namespace {

// A label is one block: its length in groups of seven bits, lowest group first, then the bytes
// without a terminator. kMoreLength is set on each length byte except the last. A length of 300 is
// stored as 0xAC 0x02, that is 44 plus 2 times 128.
constexpr unsigned kLengthBits = 7;
constexpr unsigned char kMoreLength = 0x80;

// Must agree with the loop in AssignText, which writes this many bytes: 127 needs one, 128 and 300
// need two. A length of zero would count as one byte.
std::size_t LengthBytes(std::size_t length) {
  std::size_t n = 1;
  while (length >>= kLengthBits) ++n;
  return n;
}

// The label's length, and where its bytes start.
std::size_t ReadLength(const char* block, const char** bytes) {
  std::size_t length = 0;
  unsigned shift = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(block);
  for (;; shift += kLengthBits) {
    const unsigned char b = *p++;
    length |= static_cast<std::size_t>(b & ~kMoreLength) << shift;
    if ((b & kMoreLength) == 0) break;
  }
  *bytes = reinterpret_cast<const char*>(p);
  return length;
}

// Recovers the size the block was allocated with, so that the pool can be given it back on freeing
// without the node storing it.
std::size_t BlockSize(const char* block) {
  const char* bytes;
  const std::size_t length = ReadLength(block, &bytes);
  return static_cast<std::size_t>(bytes - block) + length;
}

}  // namespace

// Ordinary nodes come from the block pool, which needs the size again on delete. Over-aligned ones
// use the aligned overloads below and the global heap, so each new must be paired with the delete
// of its own kind.
void* TTreeNode::operator new(std::size_t size) { return vcl_pool::Allocate(size); }

void TTreeNode::operator delete(void* node, std::size_t size) noexcept {
  vcl_pool::Free(node, size);
}

void* TTreeNode::operator new(std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}

void TTreeNode::operator delete(void* node, std::size_t size, std::align_val_t alignment) noexcept {
  ::operator delete(node, size, alignment);
}

TTreeNode::TTreeNode(TTreeNodes* owner) : FOwner(owner) {}

TTreeNode::~TTreeNode() { AssignText({}); }

const std::vector<TTreeNode*>& TTreeNode::Children() const {
  // Never destroyed: trees may go in static destructors.
  static const auto* none = new std::vector<TTreeNode*>;
  return FChildren ? FChildren->Items : *none;
}

// Makes the list on first use, so a leaf carries no list. Callers that only read use Children,
// which lends a shared empty vector instead.
std::vector<TTreeNode*>& TTreeNode::OwnChildren() {
  if (!FChildren) FChildren = std::make_unique<TChildList>();
  return FChildren->Items;
}

std::string_view TTreeNode::TextView() const {
  if (!FText) return {};
  const char* bytes;
  const std::size_t length = ReadLength(FText, &bytes);
  return {bytes, length};
}

// An empty label is stored as a null FText, without a block. The destructor relies on this to
// release the label.
void TTreeNode::AssignText(std::string_view text) {
  char* made = nullptr;
  if (!text.empty()) {
    made = static_cast<char*>(vcl_pool::Allocate(LengthBytes(text.size()) + text.size()));
    auto* p = reinterpret_cast<unsigned char*>(made);
    for (std::size_t length = text.size();; length >>= kLengthBits) {
      // Clears bit 7, and the cast drops everything above it, leaving the lowest seven bits. For
      // 300 that is 44 on the first pass and 2 on the second.
      const auto low = static_cast<unsigned char>(length & ~static_cast<std::size_t>(kMoreLength));
      if (length >> kLengthBits == 0) {
        *p++ = low;
        break;
      }
      *p++ = low | kMoreLength;
    }
    std::memcpy(p, text.data(), text.size());
  }
  // The old block is freed only after the copy, so text may be a view into this node's own label.
  if (FText) vcl_pool::Free(FText, BlockSize(FText));
  FText = made;
}

TCustomTreeView* TTreeNode::TreeView() const { return FOwner ? FOwner->Owner() : nullptr; }

TTreeNode* TTreeNode::Parent() const {
  // A top node's FParent is the hidden root, which is reported as no parent. Loops that climb with
  // Parent therefore end at the top nodes, and Level gives those 0.
  return FParent && FParent != FOwner->FRoot.get() ? FParent : nullptr;
}

int TTreeNode::Level() const {
  int level = 0;
  for (TTreeNode* p = Parent(); p; p = p->Parent()) ++level;
  return level;
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return Children().empty() ? nullptr : Children().front();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return Children().empty() ? nullptr : Children().back();
}

TTreeNode* TTreeNode::GetNextChild(TTreeNode* child) const {
  return child && child->FParent == this ? child->getNextSibling() : nullptr;
}

TTreeNode* TTreeNode::GetPrevChild(TTreeNode* child) const {
  return child && child->FParent == this ? child->getPrevSibling() : nullptr;
}

// Indexed counts the leading children whose FIndex is right, so only those from there on are
// rewritten. With five children and a change at place 2, ChildrenMoved lowers Indexed to 2 and
// this numbers places 2, 3 and 4.
void TTreeNode::Renumber() const {
  if (!FChildren) return;
  const auto& items = FChildren->Items;
  const int count = static_cast<int>(items.size());
  for (int i = FChildren->Indexed; i < count; ++i) items[static_cast<std::size_t>(i)]->FIndex = i;
  FChildren->Indexed = count;
}

// Only ever lowers the mark, so several changes before the next Renumber keep the earliest stale
// place. It must be called with the first place whose occupant changed.
void TTreeNode::ChildrenMoved(std::size_t first) const {
  if (FChildren) FChildren->Indexed = std::min(FChildren->Indexed, static_cast<int>(first));
}

// Uses FParent rather than Parent, so that top nodes find their siblings under the hidden root.
// The root itself has none.
TTreeNode* TTreeNode::getNextSibling() const {
  if (!FParent) return nullptr;
  const auto& siblings = FParent->Children();
  const auto next = static_cast<std::size_t>(Index()) + 1;
  return next < siblings.size() ? siblings[next] : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
  if (!FParent) return nullptr;
  const int index = Index();
  return index == 0 ? nullptr : FParent->Children()[static_cast<std::size_t>(index) - 1];
}

// Pre-order step: the first child, else the next sibling of the nearest node on the way up that
// has one. Expansion plays no part, unlike in GetNextVisible.
TTreeNode* TTreeNode::GetNext() const {
  if (!Children().empty()) return Children().front();
  for (const TTreeNode* n = this; n; n = n->Parent()) {
    if (TTreeNode* s = n->getNextSibling()) return s;
  }
  return nullptr;
}

// The exact reverse of GetNext: the node before this one is the deepest last descendant of the
// previous sibling, or the parent when there is no such sibling.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* prev = getPrevSibling();
  if (!prev) return Parent();
  while (TTreeNode* last = prev->GetLastChild()) prev = last;
  return prev;
}

// Skips the children of a collapsed node. Only this node's own expansion is tested, so the answer
// is a shown node only if this one is shown too.
TTreeNode* TTreeNode::GetNextVisible() const {
  if (FExpanded && !Children().empty()) return Children().front();
  for (const TTreeNode* n = this; n; n = n->Parent()) {
    if (TTreeNode* s = n->getNextSibling()) return s;
  }
  return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* prev = getPrevSibling();
  if (!prev) return Parent();
  while (prev->FExpanded && !prev->Children().empty()) prev = prev->Children().back();
  return prev;
}

bool TTreeNode::HasAsParent(const TTreeNode* node) const {
  if (!node) return false;
  for (TTreeNode* p = Parent(); p; p = p->Parent()) {
    if (p == node) return true;
  }
  return false;
}

// Visible here means that every ancestor is expanded; whether the node is scrolled into view is
// not considered.
bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = Parent(); p; p = p->Parent()) {
    if (!p->FExpanded) return false;
  }
  return true;
}

void TTreeNode::Changed(TNodeChange what) {
  FOwner->Notify([&](TTreeNodesObserver& o) { o.NodeChanged(this, what); });
}

void TTreeNode::SetText(const std::string& text) { SetText(std::string_view(text)); }

void TTreeNode::SetText(std::string_view text) {
  // An unchanged label causes neither a new block nor a notification. The index setters below
  // follow the same rule.
  if (text == TextView()) return;
  AssignText(text);
  Changed(ncText);
}

void TTreeNode::SetImageIndex(int index) {
  if (index == FImageIndex) return;
  FImageIndex = index;
  Changed(ncImages);
}

void TTreeNode::SetSelectedIndex(int index) {
  if (index == FSelectedIndex) return;
  FSelectedIndex = index;
  Changed(ncImages);
}

void TTreeNode::SetOverlayIndex(int index) {
  if (index == FOverlayIndex) return;
  FOverlayIndex = index;
  Changed(ncImages);
}

void TTreeNode::SetStateIndex(int index) {
  if (index == FStateIndex) return;
  FStateIndex = index;
  Changed(ncImages);
}

void TTreeNode::SetHasChildren(bool value) {
  if (value == FHasChildren) return;
  FHasChildren = value;
  Changed(ncHasChildren);
  CollapseIfEmpty();
}

// Closes the node without asking CanCollapse, because staying open is not an option. Observers are
// still told.
void TTreeNode::CollapseIfEmpty() {
  // Nothing to show and no button: the node cannot stay open.
  if (!FExpanded || FHasChildren || !Children().empty()) return;
  FExpanded = false;
  FOwner->Notify([&](TTreeNodesObserver& o) { o.NodeExpandedChanged(this); });
}

void TTreeNode::SetExpanded(bool value) {
  if (value) {
    Expand(false);
  } else {
    Collapse(false);
  }
}

void TTreeNode::ExpandItem(bool expand) {
  // Like the window system's tree: only a node with children or an expand
  // button is asked about, and it is asked every time.
  if (!FHasChildren && Children().empty()) return;
  TCustomTreeView* view = TreeView();
  // Asking the view may lead to this node being deleted. self then tests false, and no member may
  // be touched after that.
  TNodeWatch self(*FOwner, this);
  if (expand) {
    if (!view->CanExpand(this) || !self) return;
    // The listing may have found nothing: then there is nothing to show.
    if (!FHasChildren && Children().empty()) return;
    if (!FExpanded) {
      FExpanded = true;
      FOwner->Notify([&](TTreeNodesObserver& o) { o.NodeExpandedChanged(this); });
    }
    // Called even when the node was open already, whereas observers hear only of a real change.
    view->Expand(this);
  } else {
    if (!view->CanCollapse(this) || !self) return;
    if (FExpanded) {
      FExpanded = false;
      FOwner->Notify([&](TTreeNodesObserver& o) { o.NodeExpandedChanged(this); });
    }
    view->Collapse(this);
    // A selection hidden by the collapse moves up to this node.
    if (self && view->Selected() && view->Selected()->HasAsParent(this)) view->SetSelected(this);
  }
}

void TTreeNode::Expand(bool recurse) {
  if (!recurse) {
    ExpandItem(true);
    return;
  }
  // Each node in pre-order, including children the expansion itself made.
  TNodeWatch top(*FOwner, this);
  // Two watches are needed: current follows the node being expanded, and top marks the subtree's
  // limit. If either node goes during an expansion, the walk stops.
  TNodeWatch current(*FOwner, this);
  while (current && top) {
    TTreeNode* node = current.Get();
    node->ExpandItem(true);
    if (!current || !top) return;
    // Taken only after the expansion, so that children it added are visited next. The walk ends
    // once the next node in pre-order no longer lies below top.
    TTreeNode* next = node->GetNext();
    if (!next || !next->HasAsParent(top.Get())) return;
    current.Reset(next);
  }
}

void TTreeNode::Collapse(bool recurse) {
  if (recurse) {
    // Children are collapsed before their parent. Count is read again on each pass because
    // collapsing calls out to the view.
    for (int i = 0; i < Count(); ++i) Children()[static_cast<std::size_t>(i)]->Collapse(true);
  }
  ExpandItem(false);
}

bool TTreeNode::Selected() const { return TreeView() && TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool value) {
  TCustomTreeView* view = TreeView();
  if (value) {
    view->SetSelected(this);
  } else if (view->Selected() == this) {
    // Clears the selection only when this node holds it, so deselecting one node cannot drop
    // another's selection.
    view->SetSelected(nullptr);
  }
}

void TTreeNode::Delete() {
  // A node already being deleted is left alone, which makes a repeated call harmless, and the
  // hidden root, having no parent, cannot be deleted this way.
  if (FDeleting || !FParent) return;
  const int index = Index();
  FOwner->DeleteRange(FParent, index, index);
}

void TTreeNode::DeleteChildren() {
  if (Children().empty()) return;
  FOwner->DeleteRange(this, 0, Count() - 1);
}

// Accepts the nodes in any order. Nulls, nodes of another parent and nodes already being deleted
// are dropped, and sorting by index brings duplicates together for unique to remove.
// RemoveChildren thus gets distinct children in sibling order.
void TTreeNode::DeleteChildren(std::span<TTreeNode* const> children) {
  std::vector<TTreeNode*> tops;
  tops.reserve(children.size());
  for (TTreeNode* c : children) {
    if (c && c->FParent == this && !c->FDeleting) tops.push_back(c);
  }
  std::sort(tops.begin(), tops.end(),
            [](const TTreeNode* a, const TTreeNode* b) { return a->Index() < b->Index(); });
  tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
  FOwner->RemoveChildren(this, std::move(tops));
}

bool TTreeNode::EditText() { return TreeView()->StartEdit(this); }

void TTreeNode::EndEdit(bool cancel) {
  TCustomTreeView* view = TreeView();
  // Does nothing unless this very node is being edited, so ending the edit of one node leaves
  // another's running.
  if (view->EditingNode() != this) return;
  if (cancel) {
    if (TTreeViewPeer* peer = view->TreePeer()) peer->CancelEdit();
    view->EditFinished(this, Text(), true);
  } else {
    view->EditFinished(this, Text(), false);
  }
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
  TCustomTreeView* view = TreeView();
  // The rectangle comes from the peer, so the handle is requested before TreePeer is used.
  view->HandleNeeded();
  return view->TreePeer()->NodeRect(const_cast<TTreeNode*>(this), textOnly);
}

namespace {

using TNodeIt = std::vector<TTreeNode*>::const_iterator;
using TNodeOut = std::vector<TTreeNode*>::iterator;

// Writes the long ordered range to out with each item of the short one put
// where search places it, and returns the end of what it wrote.
template <class Search>
TNodeOut PlaceRun(TNodeIt shortFirst, TNodeIt shortLast, TNodeIt longFirst, TNodeIt longLast,
                  TNodeOut to, const Search& search) {
  // Placing 4 and 6 into 1 3 5 7 copies 1 3, writes 4, copies 5, writes 6, then copies 7. Each
  // search starts at the previous place, which is valid because the short range is ordered too.
  // The output needs room for both ranges and must not overlap them.
  for (; shortFirst != shortLast; ++shortFirst) {
    const TNodeIt place = search(longFirst, longLast, *shortFirst);
    to = std::copy(longFirst, place, to);
    *to++ = *shortFirst;
    longFirst = place;
  }
  return std::copy(longFirst, longLast, to);
}

// The first item of [first, last) for which stays is false, stays being true
// up to some item and false from there: probes 1, 2, 4, ... places on, then
// a binary search, so a place near first costs few comparisons.
template <class Stays>
TNodeIt Gallop(TNodeIt first, TNodeIt last, const Stays& stays) {
  std::ptrdiff_t step = 1;
  // In a long range whose answer is place 5, the probes hit places 0, 2 and 6. The last one fails
  // with first at 3 and step at 4, so the binary search covers only places 3 to 6.
  while (last - first > step && stays(first[step - 1])) {
    first += step;
    step *= 2;
  }
  return std::partition_point(first, last - first > step ? first + step : last, stays);
}

// Merges the neighbouring ordered ranges [lo, mid) and [mid, hi) into out,
// equal items of the first range first. A range much shorter than the other
// is placed into it by binary searches: a refresh's few new children go into
// the many old ones that way.
template <class Before>
void MergeRuns(const std::vector<TTreeNode*>& in, std::size_t lo, std::size_t mid, std::size_t hi,
               std::vector<TTreeNode*>& out, const Before& before) {
  // With 100 old items, up to 12 new ones are placed by searching, as 12 times 8 is 96; from 13 on
  // the plain merge below is used.
  constexpr std::size_t kSearchRatio = 8;
  const auto at = [&](std::size_t i) { return in.begin() + static_cast<std::ptrdiff_t>(i); };
  auto to = out.begin() + static_cast<std::ptrdiff_t>(lo);
  if ((hi - mid) * kSearchRatio < mid - lo) {
    // After the first range's equal items.
    PlaceRun(at(mid), at(hi), at(lo), at(mid), to, [&](TNodeIt f, TNodeIt l, TTreeNode* item) {
      return Gallop(f, l, [&](TTreeNode* other) { return !before(item, other); });
    });
  } else if ((mid - lo) * kSearchRatio < hi - mid) {
    // Before the second range's equal items.
    PlaceRun(at(lo), at(mid), at(mid), at(hi), to, [&](TNodeIt f, TNodeIt l, TTreeNode* item) {
      return Gallop(f, l, [&](TTreeNode* other) { return before(other, item); });
    });
  } else {
    // The second range's item is taken only if it goes strictly before the first's, so a tie keeps
    // the first range's item ahead.
    std::size_t a = lo, b = mid;
    while (a < mid && b < hi) *to++ = before(in[b], in[a]) ? in[b++] : in[a++];
    to = std::copy(at(a), at(mid), to);
    std::copy(at(b), at(hi), to);
  }
}

// Where each run of items in order starts, then the end: children listed in
// order form one run, found at one comparison each.
template <class Before>
std::vector<std::size_t> OrderedRuns(const std::vector<TTreeNode*>& items, const Before& before) {
  // For 1 3 5 2 4 the result is 0, 3, 5. Two entries mean a single run, so callers test for more
  // than two before sorting; an empty list gives 0, 0.
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (before(items[i], items[i - 1])) starts.push_back(i);
  }
  starts.push_back(items.size());
  return starts;
}

// Merge sort over the ordered runs the items form, which keeps equal items
// in order and stays within bounds whatever the comparison answers.
template <class Before>
void MergeRunsAll(std::vector<TTreeNode*>& items, std::vector<std::size_t> starts,
                  const Before& before) {
  std::vector<TTreeNode*> buffer(items.size());
  // Each pass merges neighbouring runs in pairs and about halves their number. Starts 0, 3, 5, 9
  // become 0, 5, 9 and then 0, 9. The swap makes the merged output the next pass's input.
  while (starts.size() > 2) {
    std::vector<std::size_t> merged{0};
    for (std::size_t r = 0; r + 1 < starts.size(); r += 2) {
      const std::size_t lo = starts[r], mid = starts[r + 1];
      // A last run without a partner gets an empty second range, and MergeRuns then copies it
      // across unchanged. It must be copied, since the buffers are swapped afterwards.
      const std::size_t hi = r + 2 < starts.size() ? starts[r + 2] : mid;
      MergeRuns(items, lo, mid, hi, buffer, before);
      merged.push_back(hi);
    }
    starts.swap(merged);
    items.swap(buffer);
  }
}

// Whether a goes before b: by compare, else by the view's comparison.
auto ByComparison(TCustomTreeView* view, const TTVCompare& compare, std::intptr_t data) {
  // Holds compare by reference, so the returned function must not outlive the caller's compare.
  return [view, &compare, data](TTreeNode* a, TTreeNode* b) {
    return (compare ? compare(a, b, data) : view->Compare(a, b, data)) < 0;
  };
}

}  // namespace

// Expects a permutation of the present children: the comparison assumes equal length, and
// FChildren must exist. An order that changes nothing notifies nobody.
void TTreeNode::TakeChildOrder(std::vector<TTreeNode*> sorted) {
  std::vector<TTreeNode*>& children = FChildren->Items;
  const auto differ = std::mismatch(sorted.begin(), sorted.end(), children.begin()).first;
  if (differ == sorted.end()) return;
  const auto from = static_cast<std::size_t>(differ - sorted.begin());
  FOwner->Notify([&](TTreeNodesObserver& o) { o.ChildrenReordering(this); });
  children = std::move(sorted);
  // Children before the first difference keep their places, so their cached indexes remain valid.
  // Only the rest are marked stale, before observers hear of the new order.
  ChildrenMoved(from);
  FOwner->Notify([&](TTreeNodesObserver& o) { o.ChildrenReordered(this); });
}

bool TTreeNode::CustomSort(const TTVCompare& compare, std::intptr_t data, bool recurse) {
  if (Count() > 1) {
    const auto before = ByComparison(TreeView(), compare, data);
    // Children in order are left as they are, without a copy of them.
    if (std::vector<std::size_t> runs = OrderedRuns(FChildren->Items, before); runs.size() > 2) {
      // Sorting works on a copy, so a comparison that looks at the tree sees the old order intact
      // until TakeChildOrder installs the new one.
      std::vector<TTreeNode*> sorted = FChildren->Items;
      MergeRunsAll(sorted, std::move(runs), before);
      TakeChildOrder(std::move(sorted));
    }
  }
  if (recurse) {
    // Sorts the subtrees after this level, in the new order of the children.
    for (int i = 0; i < Count(); ++i) Children()[static_cast<std::size_t>(i)]->CustomSort(compare, data, true);
  }
  return true;
}

// Re-places only the named children, which is cheaper than a full sort when few have changed. The
// others must already be in order among themselves. With children 1 9 3 5 and 9 as the stray, kept
// is 1 3 5, moved is 9 and the result is 1 3 5 9.
bool TTreeNode::CustomSortStrays(const TTVCompare& compare, std::intptr_t data,
                                 std::span<TTreeNode* const> strays) {
  if (Count() < 2) return true;
  std::vector<TTreeNode*>& children = FChildren->Items;
  std::vector<int> at;
  at.reserve(strays.size());
  for (TTreeNode* stray : strays) {
    // Nulls and nodes of another parent are ignored, and a stray listed twice is reduced to one
    // below. Otherwise it would upset the walk that splits the children.
    if (stray && stray->FParent == this) at.push_back(stray->Index());
  }
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  if (at.empty()) return true;
  std::vector<TTreeNode*> kept, moved;
  kept.reserve(children.size() - at.size());
  moved.reserve(at.size());
  for (std::size_t i = 0, next = 0; i < children.size(); ++i) {
    // at is sorted and free of duplicates, so one step forward in it for each match splits the
    // children in a single pass, with both halves in their old order.
    if (next < at.size() && static_cast<std::size_t>(at[next]) == i) {
      moved.push_back(children[i]);
      ++next;
    } else {
      kept.push_back(children[i]);
    }
  }
  const auto before = ByComparison(TreeView(), compare, data);
  // Equal children keep their places' order, as in the stable sort, with
  // one comparison a pair. The indexes hold until the children are set.
  const auto first = [&](TTreeNode* a, TTreeNode* b) {
    // When a stands earlier, it stays first unless b goes strictly before it; when it stands
    // later, it must itself go strictly before b. A tie thus goes to the lower index.
    return a->Index() < b->Index() ? !before(b, a) : before(a, b);
  };
  if (std::vector<std::size_t> runs = OrderedRuns(moved, first); runs.size() > 2) {
    MergeRunsAll(moved, std::move(runs), first);
  }
  // Sized in full up front, because PlaceRun writes through an iterator and does not append.
  std::vector<TTreeNode*> sorted(children.size());
  PlaceRun(moved.cbegin(), moved.cend(), kept.cbegin(), kept.cend(), sorted.begin(),
           [&](TNodeIt f, TNodeIt l, TTreeNode* item) {
             return Gallop(f, l, [&](TTreeNode* other) { return !first(item, other); });
           });
  TakeChildOrder(std::move(sorted));
  return true;
}

std::size_t TreeNodeChunkBytes() { return vcl_pool::ChunkBytes(); }
