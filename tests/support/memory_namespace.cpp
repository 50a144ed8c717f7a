// Building, scripting and reading the in-memory namespace.
#include "memory_namespace.h"

#include <stdexcept>

#include "memory_state.h"

namespace memory_ns {

// Builds the node tree and gives tests handles to change, script and read it. The state owns the
// nodes, while parents, children and handles refer to them by plain pointer. Setters only store
// values; the folder and enumerator objects act on them when they are called. Removal unlinks and
// marks a node but does not free it, so old handles can still be asked whether they exist.
State::State() { root = NewNode(nullptr, "Desktop", true); }

Node* State::NewNode(Node* parent, const std::string& name, bool isFolder) {
  auto node = std::make_unique<Node>();
  // Numbers start at 1 with the root. They stay unique because nodes are only ever appended, even
  // after removals.
  node->id = static_cast<std::uint32_t>(nodes.size() + 1);
  node->name = name;
  node->folder = isFolder;
  node->parent = parent;
  // Taken before the move, which leaves node empty.
  Node* raw = node.get();
  nodes.push_back(std::move(node));
  byId.emplace(raw->id, raw);
  if (parent != nullptr) parent->children.push_back(raw);
  return raw;
}

}  // namespace memory_ns

using memory_ns::Node;

MemoryNode MemoryNode::AddFolder(const std::string& name) {
  return MemoryNode(state_, state_->NewNode(node_, name, true));
}

MemoryNode MemoryNode::AddFile(const std::string& name, std::uint64_t size, std::int64_t date) {
  Node* file = state_->NewNode(node_, name, false);
  file->size = size;
  file->date = date;
  return MemoryNode(state_, file);
}

void MemoryNode::Remove() {
  // The root cannot be removed, and removing a node twice does nothing.
  if (node_->parent == nullptr || node_->removed) return;
  auto& siblings = node_->parent->children;
  // Only the top node leaves its parent's children. The nodes below keep their links and are
  // marked one by one, so lists naming them stop resolving.
  std::erase(siblings, node_);
  // A lambda cannot name itself, so it receives itself as an argument to recurse.
  const auto mark = [](auto& self, Node* n) -> void {
    n->removed = true;
    for (Node* child : n->children) self(self, child);
  };
  mark(mark, node_);
}

MemoryNode& MemoryNode::SetPath(const std::string& path) {
  // Nodes below without their own path pick this up at once, because paths are computed on each
  // request.
  node_->path = path;
  return *this;
}
MemoryNode& MemoryNode::SetParsingName(const std::string& name) {
  node_->parsingName = name;
  return *this;
}
MemoryNode& MemoryNode::SetIcon(const std::string& normal, const std::string& open) {
  node_->icon = normal;
  node_->openIcon = open;
  return *this;
}
MemoryNode& MemoryNode::SetAttributes(SFGAOF attributes) {
  node_->attributes = attributes;
  return *this;
}
MemoryNode& MemoryNode::SetHidden(bool hidden) {
  node_->hidden = hidden;
  return *this;
}
MemoryNode& MemoryNode::SetSize(std::uint64_t size) {
  node_->size = size;
  return *this;
}
MemoryNode& MemoryNode::SetDate(std::int64_t date) {
  node_->date = date;
  return *this;
}
MemoryNode& MemoryNode::AnswerNameAs(UINT strretKind) {
  node_->nameKind = strretKind;
  return *this;
}
MemoryNode& MemoryNode::AnswerNameAs(UINT strretKind, SHGDNF flags) {
  // Takes precedence over the kind set for all requests, whichever of the two was set first.
  node_->nameKindFor[flags] = strretKind;
  return *this;
}
MemoryNode& MemoryNode::FailName(HRESULT hr) {
  node_->nameFailure = hr;
  return *this;
}
MemoryNode& MemoryNode::FailAttributes(HRESULT hr) {
  node_->attributesFailure = hr;
  return *this;
}
MemoryNode& MemoryNode::RefuseRename(HRESULT hr) {
  node_->renameFailure = hr;
  return *this;
}
MemoryNode& MemoryNode::FailEnum(HRESULT hr) {
  node_->enumFailure = hr;
  return *this;
}
MemoryNode& MemoryNode::FailBind(HRESULT hr) {
  node_->bindFailure = hr;
  return *this;
}
MemoryNode& MemoryNode::VanishWhenListed() {
  node_->vanishWhenListed = true;
  return *this;
}
MemoryNode& MemoryNode::SetDisplayName(const std::string& name) {
  // Used for names asked without SHGDN_FORPARSING; the ID and parsing by name keep using the
  // stored name.
  node_->displayName = name;
  return *this;
}
MemoryNode& MemoryNode::ListTwice() {
  node_->listTwice = true;
  return *this;
}

// Works on a handle without a node too, unlike the other readers, so call it first on the result
// of Resolve.
bool MemoryNode::Exists() const { return node_ != nullptr && !node_->removed; }
bool MemoryNode::IsFolder() const { return node_->folder; }
std::string MemoryNode::Name() const { return node_->name; }
std::string MemoryNode::Path() const { return memory_ns::PathOf(node_); }
// For the root this gives a handle without a node.
MemoryNode MemoryNode::Parent() const { return MemoryNode(state_, node_->parent); }

std::vector<MemoryNode> MemoryNode::Children() const {
  std::vector<MemoryNode> children;
  for (Node* child : node_->children) children.emplace_back(state_, child);
  return children;
}

MemoryNode MemoryNode::Child(const std::string& name) const {
  for (Node* child : node_->children) {
    // The match is exact, including case, unlike the folder's own parsing.
    if (child->name == name) return MemoryNode(state_, child);
  }
  throw std::out_of_range("no child named " + name);
}

TOwnedPidl MemoryNode::AbsolutePidl() const {
  return TOwnedPidl(memory_ns::ListBetween(state_->root, node_));
}

TOwnedPidl MemoryNode::RelativePidl() const {
  // The root has no parent and gives the empty list.
  return TOwnedPidl(memory_ns::ListBetween(node_->parent, node_));
}

ComPtr<IShellFolder> MemoryNode::Folder() const {
  // The folder shares ownership of the state, so it stays usable after the namespace object is
  // gone. Adopt takes over the reference of the new object.
  return ComPtr<IShellFolder>::Adopt(memory_ns::NewFolder(state_->shared_from_this(), node_));
}

MemoryNamespace::MemoryNamespace() : state_(std::make_shared<memory_ns::State>()) {}
MemoryNamespace::~MemoryNamespace() = default;

MemoryNode MemoryNamespace::Root() { return state_->Handle(state_->root); }
ComPtr<IShellFolder> MemoryNamespace::Desktop() { return Root().Folder(); }

void MemoryNamespace::SetSpecialFolder(int csidl, MemoryNode node) {
  // Stores the node, not its list, so a later rename is followed.
  state_->special[csidl] = node.node_;
}

MemoryNode MemoryNamespace::Resolve(LPCITEMIDLIST absolute) {
  // A list that no longer resolves gives a null node, and the handle then reports that it does not
  // exist.
  return state_->Handle(memory_ns::Resolve(*state_, state_->root, absolute));
}

MemoryCallCounts& MemoryNamespace::Calls() { return state_->calls; }
void MemoryNamespace::ResetCalls() { state_->calls = {}; }

void MemoryNamespace::OnEnumObjects(std::function<void(MemoryNode)> hook) {
  // Replaces the earlier hook; an empty function turns it off, as the callers test it before use.
  state_->onEnumObjects = std::move(hook);
}
void MemoryNamespace::OnNext(std::function<void(MemoryNode, MemoryNode)> hook) {
  state_->onNext = std::move(hook);
}
void MemoryNamespace::OnGetUIObjectOf(
    std::function<HRESULT(MemoryNode item, HWND owner, REFIID riid, void** ppv)> hook) {
  state_->onGetUIObjectOf = std::move(hook);
}
void MemoryNamespace::OnCompare(std::function<HRESULT(int, MemoryNode, MemoryNode, HRESULT)> hook) {
  // The last argument passed to the hook is the usual answer, which it can return to leave a
  // pair's order unchanged.
  state_->onCompare = std::move(hook);
}
