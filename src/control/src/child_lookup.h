// The reconciliation's lookup of a listed item among a node's children.
// The rule is the linear one: the first child, in order, whose Found is
// clear and whose relative list begins with the same item, byte for byte.
// A listing in the children's own order finds each item at the cursor,
// before which every child is found or gone; an item found elsewhere is
// looked for from the cursor on. Only when those looks have passed as many
// children as there are, the index hashes each child's first item, so a
// folder of N items is still reconciled in O(N), and a relisting that finds
// its items in order (all but a few) hashes none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shellapi/interfaces.h"

class TShellNode;
class TTreeNode;

class TChildIndex {
 public:
  // Indexes the children of parent as they stand now, and clears their
  // Found marks. With inOrder the items are expected in the children's
  // order (all but the first one), so they are looked for from the cursor
  // first; else the children are hashed at once.
  TChildIndex(TTreeNode* parent, bool inOrder);
  TChildIndex(const TChildIndex&) = delete;
  TChildIndex& operator=(const TChildIndex&) = delete;

  TTreeNode* Parent() const { return FParent; }
  // The first child with clear Found whose relative list begins with the
  // first item of pidl; its Found is set. nullptr when none qualifies.
  TShellNode* TakeFirst(LPCITEMIDLIST pidl);
  // Undoes the last TakeFirst after the caller cleared that child's Found
  // (its item was filtered out): the child can be taken again.
  void PutBackLast();
  // The position among the indexed children of the child the last TakeFirst
  // returned; -1 when it returned none or it was put back.
  std::int32_t LastTaken() const { return FLastTaken; }
  // Called before child (one of parent's) is deleted: it is never returned
  // afterwards.
  void Forget(TTreeNode* child);

 private:
  struct Entry {
    std::size_t Hash;
    TShellNode* Node;   // nullptr once forgotten
    std::int32_t Next;  // the next entry of the bucket, in child order; -1 ends it
    bool Shared;        // another entry has the same hash
    bool Linked;        // in its bucket's chain (a take at the cursor keeps it there);
                        // an unlinked entry may hold a deleted node
  };
  // Takes the entry; the cursor moves after it unless told otherwise.
  TShellNode* Take(std::int32_t index, bool moveCursor = true);
  // The child is alive, not yet Found, and its first item equals pidl's.
  static bool Qualifies(const TShellNode* node, LPCITEMIDLIST pidl);
  std::size_t Size() const { return FBuilt ? FEntries.size() : FNodes.size(); }
  TShellNode*& NodeAt(std::int32_t index) {
    const auto i = static_cast<std::size_t>(index);
    return FBuilt ? FEntries[i].Node : FNodes[i];
  }
  // Before Build: the first entry after the cursor that qualifies (the
  // cursor's does not), as the rule gives it; -1 for none; -2 when the
  // looks would pass more children than are left for them.
  std::int32_t LookAhead(LPCITEMIDLIST pidl);
  // Before Build: the entry of child; -1 for none, -2 as for LookAhead.
  std::int32_t EntryOf(const TTreeNode* child);
  // Moves the children into entries and hashes into the buckets those a
  // lookup may still return: alive, not found, from the cursor on.
  void Build();
  // Asks for the memory of the children a few places after the cursor.
  void PrefetchAhead() const;
  std::int32_t* BucketOf(std::size_t hash) { return &FBuckets[hash & FMask]; }

  TTreeNode* FParent;
  // The children in order: only their nodes until Build (most relistings
  // never build), then in FEntries.
  std::vector<TShellNode*> FNodes;
  std::vector<Entry> FEntries;
  bool FBuilt = false;
  std::size_t FLooksLeft = 0;          // children the looks may pass before Build
  std::vector<std::int32_t> FBuckets;  // first entry of each bucket, -1 for none
  std::size_t FMask = 0;
  std::int32_t FLastTaken = -1;
  // The entry after the last one taken: where a listing in child order finds
  // its next item without a bucket lookup.
  std::int32_t FCursor = 0;
};

// The hash of the first item of a list (its size field, and the bytes after
// it for sizes of 3 and more); the same for every list that SameItemAtLevel
// at level 0 finds equal.
std::size_t HashFirstItem(LPCITEMIDLIST pidl);

// The lookup of one listed item while it is added: the child index answers,
// now marked Found, or nullptr.
TShellNode* FindChildByPidl(TChildIndex& index, LPCITEMIDLIST pidl);
// Deletes every child of node whose Found is clear, in one pass over the
// children; host handlers that run during the deletion may delete more.
void DeleteUnfoundChildren(TTreeNode* node);
