// After a command of the shell's context menu: the tree shows what the
// command changed at once, also where no change notification reaches.
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "control/nestora.h"
#include "shell/item_id_list.h"
#include "shell/owned_pidl.h"
#include "shellapi/shell.h"

namespace {

// Commands that change nothing the tree shows.
bool LeavesTreeAsIs(std::string_view verb) {
  for (std::string_view same : {"open", "copylocation", "properties", "terminal", "opencontaining"}) {
    if (verb == same) return true;
  }
  return verb.starts_with("openwith:");
}

bool SameList(LPCITEMIDLIST a, LPCITEMIDLIST b) {
  const UINT size = GetPidlLen(a);
  return a && b && size == GetPidlLen(b) && std::memcmp(a, b, size) == 0;
}

}  // namespace

bool TNestora::FollowsDisk(const TShellNode* node) const {
  // Some virtual folders register without being told anything (printers,
  // settings); a refresh too many costs little.
  return FWatchChanges && node->NodeInfo.WatchId != 0 && !node->GetNodePath().empty();
}

void TNestora::RefreshAfterCommand(const TNodeWatch& node, const TNodeWatch& parent,
                                   const std::string& verb) {
  if (LeavesTreeAsIs(verb)) return;
  // Items moved to the Trash, or back to the folders they came from, land
  // in nodes of their own elsewhere in the tree.
  TOwnedPidl trash;
  if (verb == "delete") {
    LPITEMIDLIST pidl = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(GetMessageHandle(), CSIDL_BITBUCKET, &pidl))) {
      trash.reset(pidl);
    }
  }
  std::vector<std::unique_ptr<TNodeWatch>> elsewhere;
  for (TTreeNode* n = Items()->GetFirstNode(); n && (trash || verb == "undelete");
       n = n->GetNext()) {
    const TShellNode* shellNode = AsShellNode(n);
    if (n == parent.Get() || n == node.Get() || FollowsDisk(shellNode)) continue;
    if (trash ? SameList(TAbsoluteList(shellNode).Get(), trash.get())
              : shellNode->NodeInfo.Enumerated) {
      elsewhere.push_back(std::make_unique<TNodeWatch>(*Items(), n));
    }
  }
  if (parent && !FollowsDisk(AsShellNode(parent.Get()))) UpdateSubNodes(parent.Get(), false);
  for (const auto& watch : elsewhere) {
    if (!*watch) continue;
    UpdateSubNodes(watch->Get(), false);
    if (*watch) AsShellNode(watch->Get())->NodeInfo.Enumerated = true;
  }
  if (!node) return;
  TShellNode* item = AsShellNode(node.Get());
  // The command may have made or removed items inside the node's folder.
  if (!item->NodeInfo.ShellFolder || FollowsDisk(item)) return;
  const bool listed = item->NodeInfo.Enumerated || item->Count() > 0;
  if (!listed && verb != "newfolder") return;
  UpdateSubNodes(item, false);
  if (node) item->NodeInfo.Enumerated = true;
}
