/*
 * Keeps what a tree node knows of its shell item and answers questions about its place from that.
 * FillNodeInfo stores the item list and the bound folder; a node's absolute list is then built by
 * climbing its parents through AppendAbsolute. The result lives either in a short-lived
 * TAbsoluteList or, through AbsolutePidl, in a copy the node caches. Each refill frees that cache,
 * so a pointer taken from it must not be kept across FillNodeInfo or the node's end.
 */
#include "control/shell_node.h"

#include <cstring>

#include "shell/item_id_list.h"
#include "shellapi/change_notify.h"
#include "shell/shell_names.h"
#include "vcl/sysutils.h"

namespace {

// The masks of TAttribute, in its order.
constexpr SFGAOF kAttributeMasks[] = {
    SFGAO_CANCOPY,         SFGAO_CANMOVE,         SFGAO_CANLINK,
    SFGAO_CANRENAME,       SFGAO_CANDELETE,       SFGAO_HASPROPSHEET,
    SFGAO_DROPTARGET,      SFGAO_CAPABILITYMASK,  SFGAO_LINK,
    SFGAO_SHARE,           SFGAO_READONLY,        SFGAO_GHOSTED,
    SFGAO_DISPLAYATTRMASK, SFGAO_FILESYSANCESTOR, SFGAO_FOLDER,
    SFGAO_FILESYSTEM,      SFGAO_HASSUBFOLDER,    SFGAO_CONTENTSMASK,
    SFGAO_VALIDATE,        SFGAO_REMOVABLE,       SFGAO_COMPRESSED,
};
// GetAttributes indexes the table from 0 to Attr_COMPRESSED; this catches a wrong count, not a
// wrong order.
static_assert(std::size(kAttributeMasks) == Attr_COMPRESSED + 1);

}  // namespace

TShellNode::TShellNode(TTreeNodes* owner) : TTreeNode(owner) {}

TShellNode::~TShellNode() {
  if (NodeInfo.WatchId) SHChangeNotifyDeregister(NodeInfo.WatchId);
  FreePidl(NodeInfo.RelativePidl);
  FreePidl(FAbsolutePidl);
}

// Climbs to the root or to the nearest cached list, then appends on the way back down. With a root
// list of A B and nodes C and D below it, D yields A B C D. The TAbsoluteList constructor adds the
// terminator once, after the whole climb.
bool TShellNode::AppendAbsolute(TAbsoluteList& out) const {
  const auto append = [&out](LPCITEMIDLIST list, std::size_t bytes) {
    out.Append(reinterpret_cast<const BYTE*>(list), bytes);
  };
  if (FAbsolutePidl) {
    append(FAbsolutePidl, GetPidlLen(FAbsolutePidl));
    return true;
  }
  if (!FFilled) return false;
  const LPCITEMIDLIST relative = NodeInfo.RelativePidl;
  const TShellNode* parent = AsShellNode(Parent());
  // The root's list is from the desktop already.
  if (!parent) {
    if (!relative) return false;
    append(relative, GetPidlLen(relative));
    return true;
  }
  // The rule of ConcatPidl: the parent's list (when it has a folder), then
  // the first item; an empty item list stands for the parent itself.
  const USHORT first = relative ? ItemSizeAt(relative) : 0;
  if (first == 0) return parent->AppendAbsolute(out);
  if (parent->NodeInfo.ShellFolder) parent->AppendAbsolute(out);
  append(relative, first);
  return true;
}

// The node owns the list it returns, so callers must not free it.
LPITEMIDLIST TShellNode::AbsolutePidl() const {
  if (!FAbsolutePidl) {
    const TAbsoluteList made(this);
    CopyPidl(made.Get(), FAbsolutePidl);
  }
  return FAbsolutePidl;
}

TAbsoluteList::TAbsoluteList(const TShellNode* node) {
  if (!node) return;
  // A cached list is borrowed, not copied, so this object must not outlive it.
  if (node->FAbsolutePidl) {
    FList = node->FAbsolutePidl;
  } else if (node->AppendAbsolute(*this)) {
    constexpr BYTE kTerminator[2] = {0, 0};
    Append(kTerminator, sizeof kTerminator);
    // Set only after the last Append, because a growing FHeap may move its bytes.
    FList = reinterpret_cast<LPCITEMIDLIST>(FHeap.empty() ? FInPlace : FHeap.data());
  }
}

// A non-empty FHeap marks the switch to the heap. With 10 bytes held and a count that no longer
// fits in kInPlace, those 10 move over first, and every later append follows them there, however
// small.
void TAbsoluteList::Append(const BYTE* bytes, std::size_t count) {
  if (FHeap.empty() && FSize + count <= kInPlace) {
    std::memcpy(FInPlace + FSize, bytes, count);
  } else {
    if (FHeap.empty()) FHeap.assign(FInPlace, FInPlace + FSize);
    FHeap.insert(FHeap.end(), bytes, bytes + count);
  }
  FSize += count;
}

std::string TShellNode::GetNodePath() const {
  // The temporary lives until the full expression ends, so its list stays valid during the call.
  return GetPathFromPidl(TAbsoluteList(this).Get());
}

int TShellNode::GetNodePidlLevel() const { return GetPIDLLevel(TAbsoluteList(this).Get()); }

ComPtr<IShellFolder> TShellNode::GetShellFolder() const { return NodeInfo.ShellFolder; }

bool TShellNode::GetIsFolder() const {
  return HasAttribute(SFGAO_FILESYSTEM) && HasAttribute(SFGAO_FOLDER);
}

bool TShellNode::GetIsSysObject() const {
  return !HasAttribute(SFGAO_FILESYSTEM) && !HasAttribute(SFGAO_FILESYSANCESTOR);
}

std::string TShellNode::GetFileName() const {
  return GetIsFile() ? ExtractFileName(GetNodePath()) : std::string();
}

std::string TShellNode::GetExtension() const {
  return GetIsFile() ? ExtractFileExt(GetNodePath()) : std::string();
}

TAttributes TShellNode::GetAttributes() const {
  TAttributes set;
  for (int i = 0; i <= Attr_COMPRESSED; ++i) {
    if (HasAttribute(kAttributeMasks[i])) set.Include(static_cast<TAttribute>(i));
  }
  return set;
}

LPITEMIDLIST ConcatPidl(const TShellNode* parent, LPCITEMIDLIST relative) {
  if (parent == nullptr) return ConcatPidl(nullptr, nullptr, relative);
  return ConcatPidl(parent->NodeInfo.ShellFolder.Get(), TAbsoluteList(parent).Get(), relative);
}

void FillNodeInfo(TShellNode* node, IShellFolder* parentFolder, LPITEMIDLIST relative,
                  bool recursive) {
  TNodeInfo& info = node->NodeInfo;
  if (relative != nullptr) {
    if (parentFolder != nullptr && GetPIDLLevel(relative) > 0) {
      // A failed bind leaves the node without a folder.
      parentFolder->BindToObject(relative, nullptr, IID_IShellFolder, info.ShellFolder.PutVoid());
    } else if (parentFolder != nullptr) {
      info.ShellFolder = ComPtr<IShellFolder>::Share(parentFolder);
    }
    // The node takes ownership of relative. The recursion below passes a child its own list again,
    // which must not be freed here.
    if (relative != info.RelativePidl) {
      FreePidl(info.RelativePidl);
      info.RelativePidl = relative;
    }
  }
  // Made again from the new lists when next asked for.
  FreePidl(node->FAbsolutePidl);
  node->FFilled = true;
  // The children's folders were bound through the old folder, and their cached absolute lists
  // start with the old items, so a rename has to renew the whole subtree.
  if (recursive) {
    for (TTreeNode* child = node->GetFirstChild(); child; child = child->getNextSibling()) {
      TShellNode* shellChild = AsShellNode(child);
      FillNodeInfo(shellChild, info.ShellFolder.Get(), shellChild->NodeInfo.RelativePidl, true);
    }
  }
}
