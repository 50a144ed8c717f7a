// The in-memory namespace's nodes and shared state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "memory_namespace.h"
#include "shellapi/namespace_provider.h"

namespace memory_ns {

struct Node {
  std::uint32_t id = 0;
  std::string name;
  bool folder = false;
  bool removed = false;
  Node* parent = nullptr;
  std::vector<Node*> children;

  std::optional<std::string> path;  // set explicitly; otherwise derived
  std::optional<std::string> parsingName;
  std::string icon, openIcon;
  std::optional<SFGAOF> attributes;
  bool hidden = false;
  std::uint64_t size = 0;
  std::int64_t date = 0;

  std::optional<UINT> nameKind;
  std::map<SHGDNF, UINT> nameKindFor;
  HRESULT nameFailure = S_OK;
  HRESULT attributesFailure = S_OK;
  HRESULT renameFailure = S_OK;
  HRESULT enumFailure = S_OK;
  HRESULT bindFailure = S_OK;
  bool vanishWhenListed = false;
  std::optional<std::string> displayName;
  bool listTwice = false;
};

struct State;

// Stands in for the real namespace behind the shell's entry points.
class Provider final : public INamespaceProvider {
 public:
  explicit Provider(State* state) : state_(state) {}
  HRESULT GetDesktopFolder(IShellFolder** ppshf) override;
  HRESULT GetSpecialFolderLocation(HWND hwnd, int csidl, LPITEMIDLIST* ppidl) override;
  BOOL GetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath) override;
  const char* GetIconName(LPCITEMIDLIST pidl, bool open) override;

 private:
  State* state_;
};

struct State : std::enable_shared_from_this<State> {
  State();

  // Every node ever made, removed ones included, so that handles and
  // snapshots of a listing never dangle.
  std::vector<std::unique_ptr<Node>> nodes;
  std::unordered_map<std::uint32_t, Node*> byId;
  Node* root = nullptr;
  std::map<int, Node*> special;
  MemoryCallCounts calls;
  std::function<void(MemoryNode, MemoryNode)> onNext;
  std::function<void(MemoryNode)> onEnumObjects;
  std::function<HRESULT(int, MemoryNode, MemoryNode, HRESULT)> onCompare;
  std::function<HRESULT(MemoryNode, HWND, REFIID, void**)> onGetUIObjectOf;
  Provider provider{this};

  Node* NewNode(Node* parent, const std::string& name, bool isFolder);
  MemoryNode Handle(Node* node) { return MemoryNode(this, node); }
};

// The shell allocator, which every list and wide name comes from.
IMalloc& Malloc();

// Text of a node.
std::string PathOf(const Node* node);
SFGAOF AttributesOf(const Node* node);

// Item ID lists: each item is its size, the node's number (4 bytes, little
// endian), its name bytes and a zero.
inline constexpr std::size_t kNameOffset = 2 + 4;
std::string ItemBytes(const Node* node);
// The list from `from` down to `node` (which lies below it); nullptr when
// the allocator has no block.
LPITEMIDLIST ListBetween(const Node* from, const Node* node);
// The node a list relative to `from` names; nullptr when an item does not
// resolve (a removed or renamed item, foreign bytes).
Node* Resolve(State& state, Node* from, LPCITEMIDLIST pidl);
// Offset of the last item's name in a non-empty list.
std::size_t LastNameOffset(LPCITEMIDLIST pidl);

// A new folder object over a folder node.
IShellFolder* NewFolder(std::shared_ptr<State> state, Node* node);
// A listing of the folder's children as they are now.
IEnumIDList* NewEnumerator(std::shared_ptr<State> state, Node* folder, SHCONTF flags);
// CompareIDs' answer for two children of one folder, before any hook.
HRESULT UsualCompare(int column, const Node* a, const Node* b);

}  // namespace memory_ns
