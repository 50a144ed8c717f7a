#include <string>

#include "control/nestora.h"
#include "shell/item_id_list.h"
#include "shell/paths.h"
#include "shell/shell_allocator.h"
#include "shell/shell_names.h"
#include "shellapi/shell.h"
#include "vcl/sysutils.h"

namespace {

// Characters of the parse buffer, the terminator not counted. A longer path
// is refused rather than cut short, which would name another item.
constexpr std::size_t kMaxParsePath = 300;

// Gives a display name's text back to the allocator when it holds any.
void FreeStrRet(STRRET& name) {
  if (name.uType == STRRET_WSTR && name.pOleStr != nullptr) {
    ActiveShellAllocator().Free(name.pOleStr);
    name.pOleStr = nullptr;
  }
}

}  // namespace

void TNestora::UpdateTreeView(TLastAction action) {
  if (!FTreeInitialized) InitTree();
  if (Loading()) return;
  const std::string oldPath = GetPath();
  const std::string oldRootDir = FRootDir;
  CreateRoot();
  if (action == la_RootDir) SetPath(oldPath);
  // Puts back the RootDir the rebuild replaced, in normalized form.
  if (oldRootDir.size() > 1 && action != la_RootDir) SetRootDir(oldRootDir);
}

void TNestora::CreateRoot() {
  Items()->Clear();
  CreateRootPidl();
}

LPITEMIDLIST TNestora::SpecialFolderPidl(int csidl) {
  LPITEMIDLIST pidl = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(GetMessageHandle(), csidl, &pidl))) {
    FreePidl(pidl);
    SHGetSpecialFolderLocation(GetMessageHandle(), CSIDL_DESKTOP, &pidl);
  }
  return pidl;
}

void TNestora::CreateRootPidl() {
  LPITEMIDLIST pidl = nullptr;
  if (FRootUsePIDL) {
    const int csidl = PidlsToCsidl(FRootPIDL);
    if (csidl != -1) {
      pidl = SpecialFolderPidl(csidl);
    } else {
      CopyPidl(FUserPidl, pidl);
    }
  } else if (!GetPidlFromPath(FDesktopFolder.Get(), FRootDir, pidl)) {
    FreePidl(pidl);
    GetPidlFromPath(FDesktopFolder.Get(), "C:\\", pidl);
  }
  // When even the fallback names nothing, the desktop is the root.
  if (pidl == nullptr) CopyPidl(reinterpret_cast<LPCITEMIDLIST>(&FEmptyPidl), pidl);
  // A handler that rebuilt or cleared the tree while the root expanded has
  // set FRootNode already.
  if (TShellNode* root = CreateRootNode(pidl)) FRootNode = root;
}

TShellNode* TNestora::CreateRootNode(LPITEMIDLIST absolute) {
  auto* node = AsShellNode(Items()->Add(nullptr, ""));
  // Set here too, so that a derived CreateRootPidl that builds its own root
  // through this method leaves a tree that refreshes.
  FRootNode = node;
  FillNodeInfo(node, FDesktopFolder.Get(), absolute, false);
  node->SetText(GetShellItemName(FDesktopFolder.Get(), absolute, SHGDN_NORMAL));
  node->SetHasChildren(true);
  SetNodeImages(node);
  // Read before the expansion, whose handlers may rebuild the tree and free
  // absolute with the node.
  const std::string rootPath = GetPathFromPidl(absolute);
  FExpandAllowed = true;
  TNodeWatch root(*Items(), node);
  node->Expand(false);
  if (root) root.Get()->SetSelected(true);
  if (!FRootUsePIDL) FRootDir = rootPath;
  return AsShellNode(root.Get());
}

bool TNestora::GetPidlFromPath(IShellFolder* folder, const std::string& path, LPITEMIDLIST& pidl) {
  const std::string normalized = NormalizePath(path);
  if (normalized.empty()) return false;
  std::u16string wide = Utf8ToUtf16(normalized);
  if (wide.size() > kMaxParsePath) return false;
  ULONG eaten = 0;
  ULONG attributes = 0;
  return folder->ParseDisplayName(GetMessageHandle(), nullptr, wide.data(), &eaten, &pidl,
                                  &attributes) == S_OK;
}

void TNestora::SetRootUserPidl(LPCITEMIDLIST pidl) {
  LPITEMIDLIST empty = reinterpret_cast<LPITEMIDLIST>(&FEmptyPidl);
  if (FUserPidl != empty) FreePidl(FUserPidl);
  FUserPidl = empty;
  const bool shown = FRootPIDL == PIDL_USERDEFINED && FRootUsePIDL;
  if (pidl == nullptr) {
    if (shown) UpdateTreeView(la_RootPidl);
    return;
  }
  // A list the desktop cannot name for parsing is refused.
  STRRET name{};
  const HRESULT hr = FDesktopFolder->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name);
  // Any success hands out the name, which is ours to free.
  if (SUCCEEDED(hr)) FreeStrRet(name);
  if (hr != S_OK) return;
  CopyPidl(pidl, FUserPidl);
  if (shown) UpdateTreeView(la_RootPidl);
}
