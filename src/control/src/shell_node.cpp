#include "control/shell_node.h"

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
static_assert(std::size(kAttributeMasks) == Attr_COMPRESSED + 1);

}  // namespace

TShellNode::TShellNode(TTreeNodes* owner) : TTreeNode(owner) {}

TShellNode::~TShellNode() {
  if (NodeInfo.WatchId) SHChangeNotifyDeregister(NodeInfo.WatchId);
  FreePidl(NodeInfo.RelativePidl);
  FreePidl(NodeInfo.AbsolutePidl);
}

std::string TShellNode::GetNodePath() const { return GetPathFromPidl(NodeInfo.AbsolutePidl); }

int TShellNode::GetNodePidlLevel() const { return GetPIDLLevel(NodeInfo.AbsolutePidl); }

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
  return ConcatPidl(parent->NodeInfo.ShellFolder.Get(), parent->NodeInfo.AbsolutePidl, relative);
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
    if (relative != info.RelativePidl) {
      FreePidl(info.RelativePidl);
      FreePidl(info.AbsolutePidl);
      info.RelativePidl = relative;
    }
  }
  // Freed first: when the new list cannot be made, the node has none.
  FreePidl(info.AbsolutePidl);
  if (TTreeNode* parent = node->Parent()) {
    info.AbsolutePidl = ConcatPidl(AsShellNode(parent), info.RelativePidl);
  } else {
    CopyPidl(info.RelativePidl, info.AbsolutePidl);
  }
  if (recursive) {
    for (TTreeNode* child = node->GetFirstChild(); child; child = child->getNextSibling()) {
      TShellNode* shellChild = AsShellNode(child);
      FillNodeInfo(shellChild, info.ShellFolder.Get(), shellChild->NodeInfo.RelativePidl, true);
    }
  }
}
