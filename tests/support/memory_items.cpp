// Item ID lists, paths and attributes of the in-memory namespace.
#include <cstring>

#include "memory_state.h"
#include "shell/item_id_list.h"
#include "shellapi/shell.h"
#include "winapi/com_ptr.h"

namespace memory_ns {

// Translates between nodes and item ID lists, and works out paths and attributes on demand from
// the tree. ItemBytes writes one item, ListBetween chains them and Resolve reads them back, so
// these must agree on the layout. Lists come from the shell allocator, and their receiver frees
// them.
IMalloc& Malloc() {
  ComPtr<IMalloc> malloc;
  SHGetMalloc(malloc.Put());
  return *malloc.Get();  // the process's allocator outlives every caller
}

std::string PathOf(const Node* node) {
  if (node->path) return *node->path;
  if (node->parent == nullptr) return {};
  const std::string parent = PathOf(node->parent);
  // One ancestor without a path leaves everything below it without one, unless a node sets its
  // own.
  if (parent.empty()) return {};
  return parent.back() == '\\' ? parent + node->name : parent + "\\" + node->name;
}

SFGAOF AttributesOf(const Node* node) {
  if (node->attributes) return *node->attributes;
  SFGAOF a = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
  if (node->folder) {
    a |= SFGAO_FOLDER | SFGAO_DROPTARGET;
    for (const Node* child : node->children) {
      if (child->folder) a |= SFGAO_HASSUBFOLDER;
    }
  }
  if (!PathOf(node).empty()) {
    a |= SFGAO_FILESYSTEM;
    if (node->folder) a |= SFGAO_FILESYSANCESTOR;
  }
  if (node->hidden) a |= SFGAO_HIDDEN;
  return a;
}

std::string ItemBytes(const Node* node) {
  std::string bytes(kNameOffset, '\0');
  // The size covers the header, the name and its zero byte. It is stored low byte first: 300
  // becomes 2C 01.
  const std::size_t cb = kNameOffset + node->name.size() + 1;
  bytes[0] = static_cast<char>(cb & 0xFF);
  bytes[1] = static_cast<char>((cb >> 8) & 0xFF);
  for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>((node->id >> (8 * i)) & 0xFF);
  bytes += node->name;
  bytes += '\0';
  return bytes;
}

LPITEMIDLIST ListBetween(const Node* from, const Node* node) {
  std::string bytes;
  // The root (the desktop) is the empty list.
  for (const Node* n = node; n->parent != nullptr && n != from; n = n->parent) {
    // The walk climbs from the item, so each parent goes in front.
    bytes.insert(0, ItemBytes(n));
  }
  // Two zero bytes, read as an item of size 0, end the list.
  bytes.append(2, '\0');
  void* block = Malloc().Alloc(bytes.size());
  if (block != nullptr) std::memcpy(block, bytes.data(), bytes.size());
  return static_cast<LPITEMIDLIST>(block);
}

Node* Resolve(State& state, Node* from, LPCITEMIDLIST pidl) {
  if (pidl == nullptr) return nullptr;
  Node* node = from;
  for (const BYTE* p = reinterpret_cast<const BYTE*>(pidl); USHORT cb = ItemSizeAt(p); p += cb) {
    // Too short for a header and a terminated name, so not an item made here.
    if (cb < kNameOffset + 1 || p[cb - 1] != 0) return nullptr;
    std::uint32_t id = 0;
    for (int i = 0; i < 4; ++i) id |= std::uint32_t{p[2 + i]} << (8 * i);
    const auto it = state.byId.find(id);
    if (it == state.byId.end()) return nullptr;
    Node* child = it->second;
    const std::string name(reinterpret_cast<const char*>(p) + kNameOffset, cb - kNameOffset - 1);
    // The number alone is not enough: the parent and name must match too, which makes lists from
    // before a rename fail.
    if (child->removed || child->parent != node || child->name != name) return nullptr;
    node = child;
  }
  return node;
}

std::size_t LastNameOffset(LPCITEMIDLIST pidl) {
  const BYTE* start = reinterpret_cast<const BYTE*>(pidl);
  const BYTE* last = start;
  for (const BYTE* p = start; USHORT cb = ItemSizeAt(p); p += cb) last = p;
  // For an empty list this points past its end, so callers must rule that out first.
  return static_cast<std::size_t>(last - start) + kNameOffset;
}

}  // namespace memory_ns
