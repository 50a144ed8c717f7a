// The in-memory namespace behind the shell's entry points.
#include <cstring>

#include "memory_state.h"
#include "shellapi/shell.h"

namespace memory_ns {

// The new folder gets a shared pointer to the state and so keeps the nodes alive by itself.
HRESULT Provider::GetDesktopFolder(IShellFolder** ppshf) {
  if (ppshf == nullptr) return E_INVALIDARG;
  *ppshf = NewFolder(state_->shared_from_this(), state_->root);
  return S_OK;
}

HRESULT Provider::GetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* ppidl) {
  if (ppidl == nullptr) return E_INVALIDARG;
  *ppidl = nullptr;
  Node* node = csidl == CSIDL_DESKTOP ? state_->root : nullptr;
  // An entry set for a CSIDL wins, even over the root as the default for CSIDL_DESKTOP. Removed
  // nodes stay allocated, so the flag has to be checked as well.
  if (auto it = state_->special.find(csidl); it != state_->special.end()) node = it->second;
  if (node == nullptr || node->removed) return E_FAIL;
  *ppidl = ListBetween(state_->root, node);
  return *ppidl != nullptr ? S_OK : E_OUTOFMEMORY;
}

BOOL Provider::GetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath) {
  const Node* node = Resolve(*state_, state_->root, pidl);
  if (node == nullptr) return FALSE;
  const std::string path = PathOf(node);
  // The caller's buffer must hold MAX_PATH + 1 bytes: the longest path let through plus its zero.
  if (path.empty() || path.size() > MAX_PATH) return FALSE;
  std::memcpy(pszPath, path.c_str(), path.size() + 1);
  return TRUE;
}

// Set icons come before the defaults, and an open folder without an open icon of its own shows its
// plain one. A set name points into the node's string and lasts only until that string changes.
const char* Provider::GetIconName(LPCITEMIDLIST pidl, bool open) {
  const Node* node = Resolve(*state_, state_->root, pidl);
  if (node == nullptr) return "image-missing";
  if (open && !node->openIcon.empty()) return node->openIcon.c_str();
  if (!node->icon.empty()) return node->icon.c_str();
  if (node == state_->root) return "user-desktop";
  if (!node->folder) return "text-x-generic";
  return open ? "folder-open" : "folder";
}

}  // namespace memory_ns

MemoryNamespace::Installation::Installation(std::shared_ptr<memory_ns::State> state)
    : state_(std::move(state)) {
  // The provider lives inside the state, which state_ keeps alive while it is installed.
  SHSetNamespaceProvider(&state_->provider);
}

MemoryNamespace::Installation::~Installation() { SHSetNamespaceProvider(nullptr); }

MemoryNamespace::Installation MemoryNamespace::Install() { return Installation(state_); }
