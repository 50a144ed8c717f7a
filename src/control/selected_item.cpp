/*
 * Hands out the item ID lists and the folder of the selected node, nil without a selection, and
 * binds a subfolder from a folder and a list.
 */
#include "control/nestora.h"
#include "shell/item_id_list.h"

namespace {

const TShellNode* SelectedShellNode(const TNestora& tree) {
  return dynamic_cast<const TShellNode*>(tree.Selected());
}

}  // namespace

LPITEMIDLIST TNestora::GetRelativePidl() const {
  const TShellNode* node = SelectedShellNode(*this);
  // The node's own list, not a copy: the caller must not free it.
  return node ? node->NodeInfo.RelativePidl : nullptr;
}

LPITEMIDLIST TNestora::GetAbsolutePidl() const {
  const TShellNode* node = SelectedShellNode(*this);
  return node ? node->NodeInfo.AbsolutePidl : nullptr;
}

ComPtr<IShellFolder> TNestora::GetShellFolder() const {
  const TShellNode* node = SelectedShellNode(*this);
  return node ? node->GetShellFolder() : nullptr;
}

ComPtr<IShellFolder> TNestora::GetIShellFolder(IShellFolder* folder, LPCITEMIDLIST pidl) const {
  if (folder == nullptr) return nullptr;
  // A list without items stands for the folder itself, so there is nothing to bind.
  if (GetPIDLLevel(pidl) == 0) return ComPtr<IShellFolder>::Share(folder);
  ComPtr<IShellFolder> bound;
  if (FAILED(folder->BindToObject(pidl, nullptr, IID_IShellFolder, bound.PutVoid()))) {
    return nullptr;
  }
  return bound;
}
