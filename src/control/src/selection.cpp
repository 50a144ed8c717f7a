// The selected item: its lists and folder, and selecting an item by its
// path, which walks the tree down to it.
#include <cstring>

#include "control/nestora.h"
#include "shell/item_id_list.h"

namespace {

USHORT SizeAt(const BYTE* p) {
  USHORT cb;
  std::memcpy(&cb, p, sizeof cb);
  return cb;
}

// The list of the path being walked. One item at a time is made to read as
// a list of its own by writing a terminator over the size word behind it, so
// the shell compares it in place. The word is put back, and the list freed,
// on every way out of the walk.
class TTargetList {
 public:
  TTargetList() = default;
  ~TTargetList() {
    Mend();
    FreePidl(FPidl);
  }
  TTargetList(const TTargetList&) = delete;
  TTargetList& operator=(const TTargetList&) = delete;

  LPITEMIDLIST& Pidl() { return FPidl; }
  // The item level items after the first (the terminator at the list's end).
  const BYTE* ItemAt(int level) const {
    const BYTE* p = reinterpret_cast<const BYTE*>(FPidl);
    for (int i = 0; i < level; ++i) p += SizeAt(p);
    return p;
  }
  // Makes item read as a one-item list.
  void CutBehind(const BYTE* item) {
    Mend();
    FCut = const_cast<BYTE*>(item) + SizeAt(item);
    std::memcpy(&FSaved, FCut, sizeof FSaved);
    std::memset(FCut, 0, sizeof FSaved);
  }
  void Mend() {
    if (FCut == nullptr) return;
    std::memcpy(FCut, &FSaved, sizeof FSaved);
    FCut = nullptr;
  }

 private:
  LPITEMIDLIST FPidl = nullptr;
  BYTE* FCut = nullptr;
  USHORT FSaved = 0;
};

LPCITEMIDLIST AsList(const BYTE* item) { return reinterpret_cast<LPCITEMIDLIST>(item); }

}  // namespace

LPITEMIDLIST TNestora::GetRelativePidl() const {
  const TShellNode* node = AsShellNode(Selected());
  return node ? node->NodeInfo.RelativePidl : nullptr;
}

LPITEMIDLIST TNestora::GetAbsolutePidl() const {
  const TShellNode* node = AsShellNode(Selected());
  return node ? node->NodeInfo.AbsolutePidl : nullptr;
}

ComPtr<IShellFolder> TNestora::GetShellFolder() const {
  const TShellNode* node = AsShellNode(Selected());
  return node ? node->GetShellFolder() : nullptr;
}

ComPtr<IShellFolder> TNestora::GetIShellFolder(IShellFolder* folder, LPCITEMIDLIST pidl) const {
  if (folder == nullptr) return nullptr;
  if (GetPIDLLevel(pidl) == 0) return ComPtr<IShellFolder>::Share(folder);
  ComPtr<IShellFolder> bound;
  if (FAILED(folder->BindToObject(pidl, nullptr, IID_IShellFolder, bound.PutVoid()))) {
    return nullptr;
  }
  return bound;
}

void TNestora::SelectPath(const std::string& path) {
  if (FRootNode == nullptr) return;
  TTargetList target;
  if (!GetPidlFromPath(FDesktopFolder.Get(), path, target.Pidl())) return;
  const LPCITEMIDLIST rootList = FRootNode->NodeInfo.AbsolutePidl;
  const int rootLevel = GetPIDLLevel(rootList);
  if (rootLevel >= GetPIDLLevel(target.Pidl())) return;
  // Only a path below the root is walked: its first items must be the
  // root's own, or a same-named folder under the root would be taken for it.
  for (int level = 0; level < rootLevel; ++level) {
    if (!SameItemAtLevel(level, rootList, AsList(target.ItemAt(level)))) return;
  }

  // Host code runs inside each expansion and may delete nodes: the walk
  // holds its node through a watch and stops when that node has gone.
  TNodeWatch current(*Items(), FRootNode);
  const BYTE* item = target.ItemAt(rootLevel);
  target.CutBehind(item);
  TTreeNode* candidate = FRootNode->GetFirstChild();
  bool finished = false;
  while (!finished && candidate != nullptr) {
    // A node without a folder of its own lists nothing to match.
    const ComPtr<IShellFolder> folder = AsShellNode(current.Get())->GetShellFolder();
    if (!folder) break;
    const auto* shellCandidate = AsShellNode(candidate);
    if (folder->CompareIDs(0, AsList(item), shellCandidate->NodeInfo.RelativePidl) != 0) {
      candidate = candidate->getNextSibling();
      continue;
    }
    current.Reset(candidate);
    candidate->Expand(false);
    if (!current) return;
    target.Mend();
    item += SizeAt(item);
    if (SizeAt(item) == 0) {
      finished = true;
    } else {
      target.CutBehind(item);
      candidate = current.Get()->GetFirstChild();
    }
  }
  current.Get()->SetSelected(true);
}
