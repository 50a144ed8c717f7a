// The selected item: its lists and folder, and selecting an item by its
// path, which walks the tree down to it.
#include <cstring>

#include "control/nestora.h"
#include "shell/item_id_list.h"
#include "shell/owned_pidl.h"

namespace {

// The list of the path being walked, cut behind one item at a time: a
// terminator written over the next size word lets the shell compare that
// item in place. The word is put back before the list is freed, on every
// way out of the walk.
class TTargetList {
 public:
  explicit TTargetList(LPITEMIDLIST pidl) : FList(pidl) {}
  ~TTargetList() { Mend(); }
  TTargetList(const TTargetList&) = delete;
  TTargetList& operator=(const TTargetList&) = delete;

  LPCITEMIDLIST Get() const { return FList.get(); }
  // The item at index level: 0 is the first, the list's level its terminator.
  const BYTE* ItemAt(int level) const {
    const BYTE* p = reinterpret_cast<const BYTE*>(FList.get());
    for (int i = 0; i < level; ++i) p += ItemSizeAt(p);
    return p;
  }
  // Makes item read as a one-item list.
  void CutBehind(const BYTE* item) {
    Mend();
    FCut = const_cast<BYTE*>(item) + ItemSizeAt(item);
    std::memcpy(&FSaved, FCut, sizeof FSaved);
    std::memset(FCut, 0, sizeof FSaved);
  }
  void Mend() {
    if (FCut == nullptr) return;
    std::memcpy(FCut, &FSaved, sizeof FSaved);
    FCut = nullptr;
  }

 private:
  TOwnedPidl FList;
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
  return node ? node->AbsolutePidl() : nullptr;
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
  LPITEMIDLIST parsed = nullptr;
  const bool ok = GetPidlFromPath(FDesktopFolder.Get(), path, parsed);
  // Owns what the parse handed out, also when it failed.
  TTargetList target(parsed);
  if (!ok) return;
  const LPCITEMIDLIST rootList = FRootNode->AbsolutePidl();
  const int rootLevel = GetPIDLLevel(rootList);
  if (rootLevel >= GetPIDLLevel(target.Get())) return;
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
    item += ItemSizeAt(item);
    if (ItemSizeAt(item) == 0) {
      finished = true;
    } else {
      target.CutBehind(item);
      candidate = current.Get()->GetFirstChild();
    }
  }
  current.Get()->SetSelected(true);
}
