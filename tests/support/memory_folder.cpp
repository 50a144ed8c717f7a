// The in-memory namespace's IShellFolder.
#include <algorithm>
#include <cstring>

#include "memory_state.h"
#include "shellapi/shell.h"
#include "vcl/sysutils.h"

namespace memory_ns {

namespace {

// Answers IShellFolder calls from the node tree. Item lists are turned into nodes by Resolve,
// starting at this folder, and nodes are turned back into lists by ListBetween. Each interface
// method counts itself before it looks at its arguments, so refused calls count too. Scripted
// failures and hooks are read from the nodes and the shared state at the time of the call, so a
// test can change them between calls.
constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// Holds a plain node pointer, valid because the shared state owns the nodes and removal only marks
// them. Folders bound from this one share the same state.
class Folder final : public ComObject<IShellFolder> {
 public:
  Folder(std::shared_ptr<State> state, Node* node) : state_(std::move(state)), node_(node) {}

  HRESULT ParseDisplayName(HWND, IBindCtx*, LPWSTR pszDisplayName, ULONG* pchEaten,
                           LPITEMIDLIST* ppidl, ULONG* pdwAttributes) override {
    ++state_->calls.ParseDisplayName;
    if (ppidl == nullptr || pszDisplayName == nullptr) return E_INVALIDARG;
    *ppidl = nullptr;
    const std::u16string wide(pszDisplayName);
    Node* found = Parse(Utf16ToUtf8(wide));
    // Parse matches the whole text or nothing, which is why the eaten count below is the full
    // length in UTF-16 units.
    if (found == nullptr) return kNotFound;
    *ppidl = ListBetween(node_, found);
    if (*ppidl == nullptr) return E_OUTOFMEMORY;
    if (pchEaten != nullptr) *pchEaten = static_cast<ULONG>(wide.size());
    // Keeps only the bits the caller asked for that the item really has.
    if (pdwAttributes != nullptr) *pdwAttributes &= AttributesOf(found);
    return S_OK;
  }

  HRESULT EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) override {
    ++state_->calls.EnumObjects;
    if (ppenum == nullptr) return E_INVALIDARG;
    *ppenum = nullptr;
    if (auto hook = state_->onEnumObjects) hook(state_->Handle(node_));
    // Checked after the hook, which may have removed this very folder.
    if (node_->removed) return kNotFound;
    if (FAILED(node_->enumFailure)) return node_->enumFailure;
    *ppenum = NewEnumerator(state_, node_, grfFlags);
    return S_OK;
  }

  HRESULT BindToObject(LPCITEMIDLIST pidl, IBindCtx*, REFIID riid, void** ppv) override {
    ++state_->calls.BindToObject;
    if (ppv == nullptr) return E_INVALIDARG;
    *ppv = nullptr;
    if (pidl == nullptr || pidl->mkid.cb == 0) return E_INVALIDARG;
    // The list may hold several items, so one call can bind to a folder several levels down.
    Node* target = Resolve(*state_, node_, pidl);
    if (target == nullptr) return kNotFound;
    if (!target->folder) return E_INVALIDARG;
    if (FAILED(target->bindFailure)) return target->bindFailure;
    if (!(riid == IID_IShellFolder)) return E_NOINTERFACE;
    *ppv = static_cast<IShellFolder*>(new Folder(state_, target));
    return S_OK;
  }

  HRESULT CompareIDs(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) override {
    ++state_->calls.CompareIDs;
    // The low bits of lParam hold the column; the other bits are flags and are dropped.
    const int column = static_cast<int>(lParam & SHCIDS_COLUMNMASK);
    Node* a = Resolve(*state_, node_, pidl1);
    Node* b = Resolve(*state_, node_, pidl2);
    if (a == nullptr || b == nullptr) return E_INVALIDARG;
    if (a == b) return 0;
    // Compare at the first level where the two lists part.
    std::vector<Node*> pathA, pathB;
    // Both nodes were resolved from node_, so climbing the parents always reaches it. Inserting at
    // the front gives top-down order, without node_ itself.
    for (Node* n = a; n != node_; n = n->parent) pathA.insert(pathA.begin(), n);
    for (Node* n = b; n != node_; n = n->parent) pathB.insert(pathB.begin(), n);
    std::size_t level = 0;
    while (level < pathA.size() && level < pathB.size() && pathA[level] == pathB[level]) ++level;
    // For Docs against Docs\a.txt the level stops at 1, the length of the first path, so the
    // folder comes before its content.
    if (level == pathA.size()) return SHELL_COMPARE_BEFORE;  // a lies above b
    if (level == pathB.size()) return 1;
    Node* x = pathA[level];
    Node* y = pathB[level];
    // x and y are siblings here: Docs\a.txt against Docs\b.txt compares a.txt with b.txt. The hook
    // sees these two, not the full lists, and is not asked when the lists are equal or one lies
    // above the other.
    const HRESULT usual = UsualCompare(column, x, y);
    if (auto hook = state_->onCompare) {
      return hook(column, state_->Handle(x), state_->Handle(y), usual);
    }
    return usual;
  }

  HRESULT GetAttributesOf(UINT cidl, LPCITEMIDLIST* apidl, SFGAOF* rgfInOut) override {
    ++state_->calls.GetAttributesOf;
    if (rgfInOut == nullptr || (cidl > 0 && apidl == nullptr)) return E_INVALIDARG;
    if (cidl == 0) return E_INVALIDARG;
    // Collected in a local so that a failing item leaves the caller's mask as it was. Only bits
    // shared by all items remain: a file and a folder together lose SFGAO_FOLDER.
    SFGAOF result = *rgfInOut;
    for (UINT i = 0; i < cidl; ++i) {
      Node* item = Resolve(*state_, node_, apidl[i]);
      if (item == nullptr) return kNotFound;
      if (FAILED(item->attributesFailure)) return item->attributesFailure;
      result &= AttributesOf(item);
    }
    *rgfInOut = result;
    return S_OK;
  }

  HRESULT GetUIObjectOf(HWND hwndOwner, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid, UINT*,
                        void** ppv) override {
    ++state_->calls.GetUIObjectOf;
    if (ppv != nullptr) *ppv = nullptr;
    if (ppv == nullptr || cidl != 1 || apidl == nullptr) return E_INVALIDARG;
    Node* item = Resolve(*state_, node_, apidl[0]);
    if (item == nullptr) return kNotFound;
    if (auto hook = state_->onGetUIObjectOf) return hook(state_->Handle(item), hwndOwner, riid, ppv);
    return E_NOTIMPL;
  }

  HRESULT GetDisplayNameOf(LPCITEMIDLIST pidl, SHGDNF uFlags, STRRET* pName) override {
    ++state_->calls.GetDisplayNameOf;
    if (pName == nullptr) return E_INVALIDARG;
    Node* item = Resolve(*state_, node_, pidl);
    // An unresolved list and a scripted failure take the same way out, so both leave the junk text
    // behind.
    HRESULT failure = item == nullptr ? kNotFound : item->nameFailure;
    if (FAILED(failure)) {
      // A careless reader would show this.
      pName->uType = STRRET_CSTR;
      std::strcpy(pName->cStr, "junk of a failed call");
      return failure;
    }
    return Answer(item, pidl, uFlags, pName);
  }

  HRESULT SetNameOf(HWND, LPCITEMIDLIST pidl, LPCWSTR pszName, SHGDNF,
                    LPITEMIDLIST* ppidlOut) override {
    ++state_->calls.SetNameOf;
    if (ppidlOut != nullptr) *ppidlOut = nullptr;
    if (pszName == nullptr) return E_INVALIDARG;
    Node* item = Resolve(*state_, node_, pidl);
    // An empty list resolves to this folder itself, which cannot be renamed through its own
    // interface. Refusing it also ensures that the item has a parent for the sibling check below.
    if (item == nullptr || item == node_) return kNotFound;
    if (FAILED(item->renameFailure)) return item->renameFailure;
    const std::string name = Utf16ToUtf8(pszName);
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\/") != std::string::npos) {
      return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    }
    for (const Node* sibling : item->parent->children) {
      // The item itself is left out, so a change of case alone, such as readme to README, is
      // accepted.
      if (sibling != item && !sibling->removed &&
          AnsiLowerCase(sibling->name) == AnsiLowerCase(name)) {
        return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
      }
    }
    if (item->path) {
      // Only an item with a path of its own needs this, as derived paths follow the name. Renaming
      // C:\Docs\a.txt to b.txt finds the cut at 7, keeps the first 8 characters and gives
      // C:\Docs\b.txt.
      const auto cut = item->path->find_last_of('\\');
      item->path = item->path->substr(0, cut == std::string::npos ? 0 : cut + 1) + name;
    }
    item->name = name;
    // The name is part of the item ID, so the caller needs this new list; the old one stops
    // resolving.
    if (ppidlOut != nullptr) *ppidlOut = ListBetween(item->parent, item);
    return S_OK;
  }

 private:
  // A path this folder knows: the file-system path of an item below it, or
  // names below it separated by "\".
  Node* Parse(const std::string& text) {
    const auto same = [](std::string a, std::string b) {
      while (a.size() > 1 && a.back() == '\\') a.pop_back();
      while (b.size() > 1 && b.back() == '\\') b.pop_back();
      return AnsiLowerCase(a) == AnsiLowerCase(b);
    };
    // Tries full paths first, over all nodes, and accepts a match only if climbing from it meets
    // this folder.
    for (const auto& owned : state_->nodes) {
      Node* n = owned.get();
      if (n->removed || PathOf(n).empty() || !same(PathOf(n), text)) continue;
      for (Node* up = n; up != nullptr; up = up->parent) {
        if (up == node_) return n;
      }
    }
    Node* node = node_;
    std::size_t start = 0;
    // Otherwise goes down one name at a time. For Docs\a.txt the first part ends at 4 and the next
    // starts at 5; a part without a match makes node null and ends the loop.
    while (start < text.size() && node != nullptr) {
      auto end = text.find('\\', start);
      if (end == std::string::npos) end = text.size();
      const std::string part = text.substr(start, end - start);
      Node* next = nullptr;
      for (Node* child : node->children) {
        if (!child->removed && AnsiLowerCase(child->name) == AnsiLowerCase(part)) next = child;
      }
      node = next;
      start = end + 1;
    }
    // Still standing on this folder means the text was empty, which names nothing.
    return node == node_ ? nullptr : node;
  }

  std::string TextOf(const Node* item, SHGDNF flags) {
    if (item->parent == nullptr) return item->name;
    // A path is given only for a full parsing name; with SHGDN_INFOLDER the plain name is used
    // instead.
    if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER)) {
      if (!PathOf(item).empty()) return PathOf(item);
      if (item->parsingName) return *item->parsingName;
    }
    if (!(flags & SHGDN_FORPARSING) && item->displayName) return *item->displayName;
    return item->name;
  }

  HRESULT Answer(const Node* item, LPCITEMIDLIST pidl, SHGDNF flags, STRRET* out) {
    UINT kind = item->nameKind.value_or(STRRET_WSTR);
    // A kind set for exactly these flags wins over the general one, and wide text is the default.
    if (auto it = item->nameKindFor.find(flags); it != item->nameKindFor.end()) kind = it->second;
    const std::string text = TextOf(item, flags);
    switch (kind) {
      case STRRET_WSTR: {
        const std::u16string wide = Utf8ToUtf16(text);
        const std::size_t bytes = (wide.size() + 1) * sizeof(char16_t);
        // The caller frees this string, so it must come from the shell allocator.
        auto* copy = static_cast<char16_t*>(Malloc().Alloc(bytes));
        if (copy == nullptr) return E_OUTOFMEMORY;
        std::memcpy(copy, wide.c_str(), bytes);
        out->uType = STRRET_WSTR;
        out->pOleStr = copy;
        return S_OK;
      }
      case STRRET_OFFSET:
        // The offset counts from the start of the caller's list and leads to the name stored in
        // the last item, so the text chosen above is not used.
        if (pidl->mkid.cb != 0) {
          out->uType = STRRET_OFFSET;
          out->uOffset = static_cast<UINT>(LastNameOffset(pidl));
          return S_OK;
        }
        [[fallthrough]];  // the empty list holds no name
      case STRRET_CSTR: {
        // Longer text is cut to leave room for the terminating zero.
        const std::size_t n = std::min(text.size(), sizeof out->cStr - 1);
        out->uType = STRRET_CSTR;
        std::memcpy(out->cStr, text.data(), n);
        out->cStr[n] = '\0';
        return S_OK;
      }
      default:
        out->uType = kind;
        std::strcpy(out->cStr, "junk of an unknown kind");
        return S_OK;
    }
  }

  std::shared_ptr<State> state_;
  Node* node_;
};

}  // namespace

IShellFolder* NewFolder(std::shared_ptr<State> state, Node* node) {
  return new Folder(std::move(state), node);
}

}  // namespace memory_ns
