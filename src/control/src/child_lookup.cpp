#include "child_lookup.h"

#include <cstring>
#include <utility>

#include "control/shell_node.h"
#include "shell/item_id_list.h"
#include "vcl/tree_view.h"

namespace {

std::uint64_t Word(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Eight bytes at a time: a listing's items are short, and a general string
// hash costs as much as the rest of a lookup.
std::size_t HashBytes(const unsigned char* p, std::size_t n) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15;
  std::uint64_t h = n * kMul;
  const unsigned char* end = p + n;
  if (n < 8) {
    for (; p != end; ++p) h = (h ^ *p) * kMul;
  } else {
    for (; end - p > 8; p += 8) h = ((h ^ Word(p)) * kMul) ^ (h >> 32);
    h = (h ^ Word(end - 8)) * kMul;  // the last eight, which may overlap
  }
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9;
  return h ^ (h >> 29);
}

}  // namespace

std::size_t HashFirstItem(LPCITEMIDLIST pidl) {
  if (pidl == nullptr) return 0;
  const USHORT cb = ItemSizeAt(pidl);
  // Below 3 bytes only the size field counts (SameItemAtLevel).
  const std::size_t length = cb < 3 ? sizeof cb : cb;
  return HashBytes(reinterpret_cast<const unsigned char*>(pidl), length);
}

TChildIndex::TChildIndex(TTreeNode* parent, bool inOrder) : FParent(parent) {
  const int count = parent->Count();
  FNodes.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    TShellNode* child = AsShellNode(parent->Item(i));
    child->NodeInfo.Found = false;
    FNodes[static_cast<std::size_t>(i)] = child;
  }
  FLooksLeft = FNodes.size();
  if (!inOrder && !FNodes.empty()) Build();
}

void TChildIndex::Build() {
  const std::size_t count = FNodes.size();
  FEntries.resize(count);
  // Children before the cursor are found or gone, and so are those the
  // looks took: no lookup returns them, so they stay out of the buckets.
  // Their lists are read a few children ahead (a big folder's nodes and
  // lists lie far apart).
  constexpr std::size_t kAhead = 8;
  const auto live = [&](std::size_t i) {
    return i >= static_cast<std::size_t>(FCursor) && FNodes[i] && !FNodes[i]->NodeInfo.Found;
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 2 * kAhead < count && FNodes[i + 2 * kAhead]) __builtin_prefetch(&FNodes[i + 2 * kAhead]->NodeInfo);
    if (i + kAhead < count && FNodes[i + kAhead]) __builtin_prefetch(FNodes[i + kAhead]->NodeInfo.RelativePidl);
    const bool linked = live(i);
    FEntries[i] = {linked ? HashFirstItem(FNodes[i]->NodeInfo.RelativePidl) : 0, FNodes[i], -1,
                   false, linked};
  }
  std::vector<TShellNode*>().swap(FNodes);
  std::size_t buckets = 16;
  while (buckets < count * 2) buckets *= 2;
  FMask = buckets - 1;
  FBuckets.assign(buckets, -1);
  // From the last child to the first, each in front of its bucket: every
  // bucket then runs in child order. The buckets, and the entries at their
  // heads, are read a few children ahead: they lie anywhere.
  for (std::size_t i = count; i-- > 0;) {
    if (i >= 2 * kAhead && FEntries[i - 2 * kAhead].Linked) {
      __builtin_prefetch(BucketOf(FEntries[i - 2 * kAhead].Hash));
    }
    if (i >= kAhead && FEntries[i - kAhead].Linked) {
      if (const std::int32_t head = *BucketOf(FEntries[i - kAhead].Hash); head >= 0) {
        __builtin_prefetch(&FEntries[static_cast<std::size_t>(head)]);
      }
    }
    Entry& e = FEntries[i];
    if (!e.Linked) continue;
    std::int32_t* head = BucketOf(e.Hash);
    for (std::int32_t j = *head; j >= 0; j = FEntries[static_cast<std::size_t>(j)].Next) {
      Entry& other = FEntries[static_cast<std::size_t>(j)];
      if (other.Hash == e.Hash) e.Shared = other.Shared = true;
    }
    e.Next = *head;
    *head = static_cast<std::int32_t>(i);
  }
  FBuilt = true;
}

std::int32_t TChildIndex::LookAhead(LPCITEMIDLIST pidl) {
  const auto count = static_cast<std::int32_t>(FNodes.size());
  for (std::int32_t i = FCursor + 1; i < count; ++i) {
    if (FLooksLeft == 0) return -2;
    --FLooksLeft;
    if (Qualifies(FNodes[static_cast<std::size_t>(i)], pidl)) return i;
  }
  return -1;
}

std::int32_t TChildIndex::EntryOf(const TTreeNode* child) {
  // The child's place is its entry's while no child before it went or came;
  // a deletion of many children tells of each while all are in place.
  const auto at = static_cast<std::size_t>(child->Index());
  if (at < FNodes.size() && FNodes[at] == child) return static_cast<std::int32_t>(at);
  for (std::size_t i = 0; i < FNodes.size(); ++i) {
    if (FLooksLeft == 0) return -2;
    --FLooksLeft;
    if (FNodes[i] == child) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void TChildIndex::PrefetchAhead() const {
  // The children a few places on are read soon: their nodes, and the lists
  // of those nearer (a big folder's lists lie far apart). Only nodes known
  // alive are read: before Build every one, after it the linked ones.
  constexpr std::size_t kAhead = 4;
  const auto alive = [&](std::size_t i) -> const TShellNode* {
    if (!FBuilt) return FNodes[i];
    return FEntries[i].Linked ? FEntries[i].Node : nullptr;
  };
  const auto cursor = static_cast<std::size_t>(FCursor);
  if (cursor + 2 * kAhead >= Size()) return;
  if (const TShellNode* far = alive(cursor + 2 * kAhead)) __builtin_prefetch(&far->NodeInfo);
  if (const TShellNode* near = alive(cursor + kAhead)) __builtin_prefetch(near->NodeInfo.RelativePidl);
}

bool TChildIndex::Qualifies(const TShellNode* node, LPCITEMIDLIST pidl) {
  return node && !node->NodeInfo.Found && SameItemAtLevel(0, node->NodeInfo.RelativePidl, pidl);
}

TShellNode* TChildIndex::Take(std::int32_t index, bool moveCursor) {
  TShellNode* node = NodeAt(index);
  FLastTaken = index;
  if (moveCursor) FCursor = index + 1;
  node->NodeInfo.Found = true;
  return node;
}

TShellNode* TChildIndex::TakeFirst(LPCITEMIDLIST pidl) {
  FLastTaken = -1;
  // A first listing has no children to find.
  if (pidl == nullptr || Size() == 0) return nullptr;
  if (!FBuilt) {
    // Every child before the cursor is found or gone: the first child from
    // the cursor on that qualifies is the rule's. The cursor moves on only
    // over children found or gone, so that this stays true.
    const auto count = static_cast<std::int32_t>(FNodes.size());
    while (FCursor < count) {
      const TShellNode* node = FNodes[static_cast<std::size_t>(FCursor)];
      if (node && !node->NodeInfo.Found) break;
      ++FCursor;
    }
    PrefetchAhead();
    if (FCursor < count && Qualifies(FNodes[static_cast<std::size_t>(FCursor)], pidl)) {
      return Take(FCursor);
    }
    const std::int32_t at = LookAhead(pidl);
    if (at == -1) return nullptr;
    if (at >= 0) return Take(at, false);
    Build();
  }
  // Fast path: a cursor entry whose hash no other entry shares is the only
  // child that can match, so the listed item need not be hashed. Only linked
  // entries are tried: an unlinked one may hold a deleted node.
  if (static_cast<std::size_t>(FCursor) < FEntries.size()) {
    PrefetchAhead();
    const Entry& e = FEntries[static_cast<std::size_t>(FCursor)];
    if (e.Linked && !e.Shared && Qualifies(e.Node, pidl)) return Take(FCursor);
  }
  const std::size_t hash = HashFirstItem(pidl);
  // An entry taken here is unlinked, so each of several equal items finds
  // the next child at the head of the chain; an entry taken at the cursor
  // stays linked and is skipped by its Found mark.
  for (std::int32_t* link = BucketOf(hash); *link >= 0;) {
    Entry& e = FEntries[static_cast<std::size_t>(*link)];
    if (e.Hash == hash && Qualifies(e.Node, pidl)) {
      const std::int32_t index = *link;
      *link = e.Next;
      e.Linked = false;
      return Take(index);
    }
    link = &e.Next;
  }
  return nullptr;
}

void TChildIndex::PutBackLast() {
  if (FLastTaken < 0) return;
  const std::int32_t taken = std::exchange(FLastTaken, -1);
  if (!FBuilt) {
    if (taken < FCursor) FCursor = taken;
    return;
  }
  Entry& e = FEntries[static_cast<std::size_t>(taken)];
  if (!e.Node || e.Linked) return;
  std::int32_t* link = BucketOf(e.Hash);
  while (*link >= 0 && *link < taken) link = &FEntries[static_cast<std::size_t>(*link)].Next;
  e.Next = *link;
  *link = taken;
  e.Linked = true;
}

void TChildIndex::Forget(TTreeNode* child) {
  if (!FBuilt) {
    const std::int32_t at = EntryOf(child);
    if (at >= 0) FNodes[static_cast<std::size_t>(at)] = nullptr;
    if (at != -2) return;
    Build();
  }
  const auto* node = AsShellNode(child);
  for (std::int32_t i = *BucketOf(HashFirstItem(node->NodeInfo.RelativePidl)); i >= 0;) {
    Entry& e = FEntries[static_cast<std::size_t>(i)];
    if (e.Node == node) {
      e.Node = nullptr;
      return;
    }
    i = e.Next;
  }
  // Of the taken entries only the last one is read again.
  if (FLastTaken >= 0 && FEntries[static_cast<std::size_t>(FLastTaken)].Node == node) {
    FEntries[static_cast<std::size_t>(FLastTaken)].Node = nullptr;
  }
}

TShellNode* FindChildByPidl(TChildIndex& index, LPCITEMIDLIST pidl) {
  return index.TakeFirst(pidl);
}

void DeleteUnfoundChildren(TTreeNode* node) {
  std::vector<TTreeNode*> gone;
  for (int i = 0; i < node->Count(); ++i) {
    if (!AsShellNode(node->Item(i))->NodeInfo.Found) gone.push_back(node->Item(i));
  }
  // One deletion: the children close up once, not once per gone child. A
  // host's OnDeletion handler may delete other nodes meanwhile, node too.
  node->DeleteChildren(gone);
}
