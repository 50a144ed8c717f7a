// An in-memory shell namespace for tests: folders and items built in a few
// lines, every call countable and scriptable to fail or to answer oddly.
//
//   MemoryNamespace ns;
//   auto docs = ns.Root().AddFolder("Docs").SetPath("C:\\Docs");
//   docs.AddFile("a.txt", 120, 1700000000).AnswerNameAs(STRRET_OFFSET);
//   auto installed = ns.Install();  // SHGetDesktopFolder and friends answer from ns
//
// The desktop (the root) accepts lists of several items in every call, as
// the real one does; so does every other folder. Item IDs hold a number and
// the item's name: a renamed item gets a new ID, a removed item's ID no
// longer resolves. Lists come from the real shell allocator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/owned_pidl.h"
#include "shellapi/interfaces.h"
#include "winapi/com_ptr.h"

namespace memory_ns {
struct Node;
struct State;
}  // namespace memory_ns

// A STRRET kind no folder should hand out.
inline constexpr UINT kUnexpectedStrret = 7;

// How often each call was made since the namespace was built (or the counts
// were reset).
struct MemoryCallCounts {
  int ParseDisplayName = 0;
  int EnumObjects = 0;
  int Next = 0;  // calls of IEnumIDList::Next
  int BindToObject = 0;
  int CompareIDs = 0;
  int GetAttributesOf = 0;
  int GetUIObjectOf = 0;
  int GetDisplayNameOf = 0;
  int SetNameOf = 0;
};

// A handle on one folder or item; cheap to copy, valid as long as its
// namespace lives (a removed node's handle reports !Exists()).
class MemoryNode {
 public:
  MemoryNode AddFolder(const std::string& name);
  MemoryNode AddFile(const std::string& name, std::uint64_t size = 0, std::int64_t date = 0);
  // Removes the node and everything below it.
  void Remove();

  // Building: each returns *this so that calls chain.
  // The file-system path (Windows style); children without one of their own
  // derive theirs from it. Items with a path are SFGAO_FILESYSTEM.
  MemoryNode& SetPath(const std::string& path);
  // The name SHGDN_FORPARSING gives when the item has no path.
  MemoryNode& SetParsingName(const std::string& name);
  MemoryNode& SetIcon(const std::string& normal, const std::string& open = {});
  // Replaces the attributes computed from the node's kind and children.
  MemoryNode& SetAttributes(SFGAOF attributes);
  // Hidden items are listed only with SHCONTF_INCLUDEHIDDEN; SFGAO_HIDDEN.
  MemoryNode& SetHidden(bool hidden = true);
  MemoryNode& SetSize(std::uint64_t size);
  MemoryNode& SetDate(std::int64_t date);

  // Scripting odd answers.
  // Display names come as this STRRET kind (STRRET_WSTR by default), for
  // every request or only for requests with exactly these flags. An
  // STRRET_OFFSET answer points at the name inside the item, whatever was
  // asked.
  MemoryNode& AnswerNameAs(UINT strretKind);
  MemoryNode& AnswerNameAs(UINT strretKind, SHGDNF flags);
  // GetDisplayNameOf fails, leaving junk text in the STRRET.
  MemoryNode& FailName(HRESULT hr = E_FAIL);
  MemoryNode& FailAttributes(HRESULT hr = E_FAIL);
  MemoryNode& RefuseRename(HRESULT hr = E_ACCESSDENIED);
  // For folders: EnumObjects on the folder, or binding to it, fails.
  MemoryNode& FailEnum(HRESULT hr = E_FAIL);
  MemoryNode& FailBind(HRESULT hr = E_FAIL);
  // The item is removed right after IEnumIDList::Next hands it out, so the
  // calls that follow on it fail.
  MemoryNode& VanishWhenListed();
  // The name shown (SHGDN_NORMAL) differs from the name in the item's ID,
  // which stays as it is.
  MemoryNode& SetDisplayName(const std::string& name);
  // Every listing hands the item out twice, with the same bytes.
  MemoryNode& ListTwice();

  // Reading back.
  bool Exists() const;
  bool IsFolder() const;
  std::string Name() const;
  std::string Path() const;  // empty when the item has none
  MemoryNode Parent() const;
  std::vector<MemoryNode> Children() const;
  // The child of that name; throws std::out_of_range when there is none.
  MemoryNode Child(const std::string& name) const;
  // New lists: the one from the desktop, and the one item in its parent.
  TOwnedPidl AbsolutePidl() const;
  TOwnedPidl RelativePidl() const;
  // The node's own folder, bound without the scripted failures.
  ComPtr<IShellFolder> Folder() const;

  friend bool operator==(const MemoryNode& a, const MemoryNode& b) { return a.node_ == b.node_; }

  // Handles are made by the namespace.
  MemoryNode(memory_ns::State* state, memory_ns::Node* node) : state_(state), node_(node) {}

 private:
  friend class MemoryNamespace;
  memory_ns::State* state_;
  memory_ns::Node* node_;
};

class MemoryNamespace {
 public:
  MemoryNamespace();
  ~MemoryNamespace();
  MemoryNamespace(const MemoryNamespace&) = delete;
  MemoryNamespace& operator=(const MemoryNamespace&) = delete;

  // The desktop, display name "Desktop".
  MemoryNode Root();
  ComPtr<IShellFolder> Desktop();
  // The node SHGetSpecialFolderLocation gives for csidl. CSIDL_DESKTOP is the
  // root; every other number fails until it is set.
  void SetSpecialFolder(int csidl, MemoryNode node);
  // The node an absolute list names, or a handle with !Exists().
  MemoryNode Resolve(LPCITEMIDLIST absolute);

  MemoryCallCounts& Calls();
  void ResetCalls();

  // Hooks run inside the calls, before the answer is made; they may change
  // the namespace, also the folder being listed.
  void OnEnumObjects(std::function<void(MemoryNode folder)> hook);
  void OnNext(std::function<void(MemoryNode folder, MemoryNode item)> hook);
  // CompareIDs answers what this gives; usual is the answer it would give
  // (0 same, 1 after, 0xFFFF before; by name with folders first for column 0,
  // by size, type (extension) and date for columns 1 to 3).
  void OnCompare(
      std::function<HRESULT(int column, MemoryNode a, MemoryNode b, HRESULT usual)> hook);

  // GetUIObjectOf of one item answers what this gives (E_NOTIMPL without
  // it), so a test can hand out a context-menu object of its own.
  void OnGetUIObjectOf(
      std::function<HRESULT(MemoryNode item, HWND owner, REFIID riid, void** ppv)> hook);
  // Answers the shell's entry points while the result lives.
  class Installation {
   public:
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

   private:
    friend class MemoryNamespace;
    explicit Installation(std::shared_ptr<memory_ns::State> state);
    std::shared_ptr<memory_ns::State> state_;
  };
  [[nodiscard]] Installation Install();

 private:
  // Folders and enumerators share the state, so a late Release is safe.
  std::shared_ptr<memory_ns::State> state_;
};
